// Outside values in the messages of the show's newer doors (--console,
// --record, korvel-console, korvel-deck): a path, an option's value, a
// word, a socket's name or a character of a source that would set the
// title, ring the bell or start a C1 sequence is shown as text, never sent
// to the terminal as it is.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/checks.h"
#include "tests/faults/fault_fixture.h"
#include "tests/kit/pty_session.h"

#ifndef KORVEL_BINARY
#define KORVEL_BINARY ""
#endif
#ifndef KORVEL_CONSOLE_BINARY
#define KORVEL_CONSOLE_BINARY ""
#endif
#ifndef KORVEL_DECK_BINARY
#define KORVEL_DECK_BINARY ""
#endif

namespace korvel::test {
namespace {

// Esc ] (title), BEL, Esc [ 2J (clear) and a C1 CSI written in UTF-8.
const std::string hostile =
    "\x1b]0;PWNED\a\x1b[2J\xc2\x9b"
    "31m";
// How its start reads in a safe message.
constexpr const char* shown = "\\e]0;PWNED\\x07\\e[2J";

enum class Program { korvel, console, deck };

struct ProgramRun {
  int status = -1;
  std::string err;
};

const char* binary_of(Program program) {
  switch (program) {
    case Program::korvel:
      return KORVEL_BINARY;
    case Program::console:
      return KORVEL_CONSOLE_BINARY;
    default:
      return KORVEL_DECK_BINARY;
  }
}

// The program on a terminal of its own (a pty, which is /dev/tty to it),
// what it says into a file of dir: standard error, and standard output but
// korvel's (its terminal). The terminal's output is read and dropped. A run
// that never ends is killed after 30 s.
ProgramRun run_on_pty(const TempDir& dir, Program program, std::vector<std::string> args,
                      const std::vector<std::pair<std::string, std::string>>& env) {
  args.insert(args.begin(), binary_of(program));
  std::vector<std::string> env_words = {"TERM=xterm-256color"};
  for (const auto& [name, value] : env) env_words.push_back(name + "=" + value);
  korvel::test::PtySession session;
  session.err_path = dir / "stderr";
  session.err_takes_output = program != Program::korvel;
  ProgramRun run;
  if (!korvel::test::start_on_pty(session, args, env_words)) return run;
  korvel::test::finish_child(session, 30'000'000);
  run.status = WIFEXITED(session.status) ? WEXITSTATUS(session.status) : -1;
  run.err = read_file(session.err_path);
  return run;
}

TEST(DoorMessages, OutsideValuesAreShownAsText) {
  for (const char* binary : {KORVEL_BINARY, KORVEL_CONSOLE_BINARY, KORVEL_DECK_BINARY}) {
    if (std::string(binary).empty())
      GTEST_SKIP() << "the programs' paths are not known to this build";
  }
  TempDir dir;
  write_file(dir / "one.DEB", background_bytes('A', 0x1E));
  write_file(dir / "one.DET", "10,40,5,5,31,0,0\r\nline\r\n\r\n");
  write_file(dir / "art.ans", "hello\r\n");
  write_file(dir / "source.txt", "a C1 control: \xc2\x9b\n");
  write_file(dir / "plain.txt", "a line\n");
  const std::string missing = dir.path + "/no" + hostile + "/x";
  struct Case {
    const char* what;
    Program program;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env = {};
    const char* shows = shown;  // what the message holds instead of the bytes
  };
  const Case cases[] = {
      {"--console in a missing folder", Program::korvel, {"--console", missing, dir / "one"}},
      {"--record in a missing folder", Program::korvel, {"--record", missing, dir / "one"}},
      {"a terminal type nobody knows", Program::korvel, {dir / "one"}, {{"TERM", hostile}}},
      {"a socket's name", Program::console, {hostile}, {{"XDG_RUNTIME_DIR", dir.path}}},
      {"a socket's path", Program::console, {missing}},
      {"an unknown option", Program::console, {"--" + hostile}},
      {"an unknown command", Program::deck, {hostile}},
      {"check: an unknown option", Program::deck, {"check", "--" + hostile}},
      {"check: a pattern", Program::deck, {"check", missing}},
      {"import: an unknown option", Program::deck, {"import", "--" + hostile}},
      {"import: a missing file", Program::deck, {"import", missing + ".ans"}},
      {"import: --row", Program::deck, {"import", dir / "art.ans", "--row", hostile}},
      {"export: a missing slide", Program::deck, {"export", missing + ".DEB", dir / "o.ans"}},
      {"export: a name of no format", Program::deck, {"export", dir / "one.DEB", missing}},
      {"text: a missing source", Program::deck, {"text", missing, dir / "o.DET"}},
      {"text: --window",
       Program::deck,
       {"text", dir / "plain.txt", dir / "o.DET", "--window", hostile}},
      {"text: --colour",
       Program::deck,
       {"text", dir / "plain.txt", dir / "o.DET", "--colour", hostile}},
      {"text: a character of the source",
       Program::deck,
       {"text", dir / "source.txt", dir / "o.DET"},
       {},
       "\\xC2\\x9B"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = run_on_pty(dir, c.program, c.args, c.env);
    EXPECT_NE(run.status, 0) << c.what;
    EXPECT_TRUE(korvel::fuzz::only_printable(run.err, true)) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(c.shows), std::string::npos) << c.what << ": " << run.err;
  }
}

}  // namespace
}  // namespace korvel::test

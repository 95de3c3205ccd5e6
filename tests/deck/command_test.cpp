/*
 * Runs the korvel-deck command on a small folder of slides and checks its exit status and parts of
 * both output streams. The folder holds a sound slide, one with a warning and one broken in both
 * files, and all rows share it. Status 0 allows warnings, 1 means an error or a pattern without a
 * match, and 2 a wrong call.
 */
#include <gtest/gtest.h>

#include <string>

#include "slides/background.h"
#include "tests/support/headless_run.h"

namespace {

using korvel_test::TempDir;
using korvel_test::write_file;

std::string background() {
  return std::string(std::begin(korvel::bsave_header), std::end(korvel::bsave_header)) +
         std::string(korvel::screen_bytes, '\xB0');
}

struct CommandCase {
  const char* name;
  std::vector<std::string> args;  // "DIR" stands for the deck's folder
  int status;
  const char* out;  // part of standard output
  const char* err;  // part of standard error
};

TEST(DeckCommand, ExitStatusSaysWhetherTheShowWouldEnd) {
  TempDir dir;
  write_file(dir / "01GOOD.DEB", background());
  write_file(dir / "01GOOD.DET", "2,40,3,5,31,0,0\r\na\r\nb\r\nc\r\n");
  write_file(dir / "02WARN.deb", background());
  write_file(dir / "02WARN.det", "2,40,24,5,31,0,0\r\na\r\nb\r\nc\r\n");
  // Cut to 100 bytes, and its text has a blank before a comma: one error from each file, hence the
  // two errors expected below.
  write_file(dir / "03BAD.DEB", background().substr(0, 100));
  write_file(dir / "03BAD.DET", "2 ,40,3,5,31,0,0\r\n");
  // The bracket pattern must match nothing although 01GOOD.DEB exists, so brackets do not stand
  // for a set of characters.
  const CommandCase cases[] = {
      {"sound and warned slides", {"check", "DIR/0[12]*.DEB"}, 1, "no background file matches", ""},
      {"sound slides", {"check", "DIR/01*", "DIR/02*.*"}, 0, "2 slides, 0 errors, 1 warning", ""},
      {"broken slide", {"check", "DIR/03*"}, 1, "03BAD.DEB: error: only 100 bytes", ""},
      {"both files of a broken slide", {"check", "DIR/03*"}, 1, "1 slide, 2 errors", ""},
      {"no pattern", {"check"}, 2, "", "Usage: korvel-deck check"},
      {"unknown command", {"chekc", "DIR/*"}, 2, "", "unknown command 'chekc'"},
      {"help", {"check", "--help"}, 0, "Exit status", ""},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
      if (arg.starts_with("DIR")) arg = dir.path + arg.substr(3);
    }
    korvel_test::HeadlessRun run = korvel_test::run_deck(dir, args);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    // An empty expectation is found in any text, so such a row leaves that stream unchecked.
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

}  // namespace

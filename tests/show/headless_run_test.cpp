// Runs the built korvel-headless on a deck made here and reads back what it
// left: exit status, snapshot files and its standard output.
#include "tests/kit/headless_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/show/show_fixture.h"

namespace korvel::test {
namespace {

// Gives each test its own directory with two slides, filled with A and B. Inside the tests this
// fixture's name hides the result type of run_headless, which is why that type is written with its
// full korvel::test:: prefix.
class HeadlessRun : public testing::Test {
 protected:
  void SetUp() override {
    if (!headless_known()) {
      GTEST_SKIP() << "the path of korvel-headless is not known to this build";
    }
    write_slide(dir, "one", 'A');
    write_slide(dir, "two", 'B');
  }
  TempDir dir;
};

TEST_F(HeadlessRun, AScriptedShowLeavesItsSnapshotsAndEndsWithZero) {
  write_file(dir / "run.script",
             "# next slide, then the end\n"
             "at 1500 snap first\n"
             "at 2000 key F6\n"
             "at 4000 snap second\n"
             "at 5000 end\n");
  korvel::test::HeadlessRun run = run_headless(
      dir, {"--seed", "7", "--script", dir / "run.script", "--snapshots", dir / "out", dir / "*"});
  EXPECT_EQ(run.status, 0);
  std::string cells = read_file(dir / "out/first.cells");
  // 80 by 25 cells of two bytes, character then attribute, make 4000; offset 3998 is the character
  // of the bottom right cell.
  ASSERT_EQ(cells.size(), 4000u);
  EXPECT_EQ(cells[3998], 'A');
  std::string text = read_file(dir / "out/second.txt");
  ASSERT_GE(text.size(), 81u);
  // The last 81 bytes are the bottom row and its newline. A full row of B shows that F6 reached
  // the second slide.
  EXPECT_EQ(text.substr(text.size() - 81), std::string(80, 'B') + "\n");
  // The banner, in UTF-8 box characters, is what the user's terminal keeps.
  EXPECT_NE(run.out.find("\n\r \u250C\u2500\u2500"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\u2502  KORVEL Auto Display Version 3.5  \u2502"), std::string::npos);
}

// Snapshots every 25 virtual ms through two transitions and some keys: the
// same seed and script give the same screens, byte for byte; another seed
// plays other effects.
TEST_F(HeadlessRun, TheSameSeedAndScriptGiveTheSameScreens) {
  // The map puts the script in order of time. The key times are no multiples of 25, because a snap
  // at the same time would replace the key's entry; the end at 2100 lies past the last snap.
  std::map<int, std::string> lines = {
      {110, "key F6"}, {1210, "key PgDn"}, {1310, "key F1"}, {1410, "key x"}, {2100, "end"}};
  for (int t = 0; t <= 2000; t += 25) lines[t] = "snap s" + std::to_string(t);
  std::string script;
  for (const auto& [t, line] : lines) script += "at " + std::to_string(t) + " " + line + "\n";
  write_file(dir / "run.script", script);
  // Runs the one script with a seed and an output directory of its own, then joins the cells of
  // all snapshots in order of time.
  auto screens = [&](const char* seed, const std::string& out) {
    run_headless(
        dir, {"--seed", seed, "--script", dir / "run.script", "--snapshots", dir / out, dir / "*"});
    std::string all;
    for (int t = 0; t <= 2000; t += 25)
      all += read_file(dir / (out + "/s" + std::to_string(t) + ".cells"));
    return all;
  };
  const std::string first = screens("11", "a");
  // 0 to 2000 in steps of 25 gives 81 snapshots. The size is checked first, as two runs that left
  // nothing would also compare equal.
  ASSERT_EQ(first.size(), 81u * 4000u);
  EXPECT_EQ(screens("11", "b"), first);
  EXPECT_NE(screens("12", "c"), first);
}

TEST_F(HeadlessRun, ExitStatusesOfTheProgram) {
  write_file(dir / "bad.script", "at 100 frobnicate\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* in_output;
    std::string in_error;
  };
  // Status 0 is a show that ended or --version, 4 means that no background matched, and 2 refuses
  // an option, a script line or a snapshot directory. The path one.DEB/x cannot become a directory
  // because one.DEB is a file.
  const Case cases[] = {
      {{"--limit", "3000", dir / "one"}, 0, "Thank you for using the program", ""},
      {{dir / "nothing*"},
       4,
       "\a"
       "Error: No file(s) found\n",
       "korvel-headless: " + dir / "nothing*" + ": no background file matches\n"},
      {{"--frobnicate"}, 2, "", "--frobnicate"},
      {{"--script", dir / "bad.script", dir / "one"}, 2, "", "line 1"},
      {{"--limit", "1000", "--snapshots", dir / "one.DEB/x", dir / "one"}, 2, "", "one.DEB/x"},
      {{"--version"}, 0, "korvel-headless ", ""},
      {{"--printer", "|touch " + dir / "printed", dir / "one"}, 2, "", "--printer"},
      {{"--shell-time", "-5", dir / "one"}, 2, "", "--shell-time"},
  };
  for (const Case& c : cases) {
    korvel::test::HeadlessRun run = run_headless(dir, c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_NE(run.out.find(c.in_output), std::string::npos) << c.args[0] << ": " << run.out;
    EXPECT_NE(run.err.find(c.in_error), std::string::npos) << c.args[0] << ": " << run.err;
    // An empty needle is found in any text, so this check is the one that demands silence on the
    // error stream where no message is expected.
    EXPECT_EQ(run.err.empty(), c.in_error.empty()) << c.args[0] << ": " << run.err;
  }
}

// What bit 7 does on each snapshot can be read from outside: the slide's
// bright-background field sets it, F10 switches it.
TEST_F(HeadlessRun, EachSnapshotSaysWhetherBit7BlinksOrBrightens) {
  write_slide(dir, "lit", 'L', 1);
  struct Case {
    const char* slide;
    const char* keys;
    const char* mode;
  };
  // F10 flips whatever the slide has set: one goes from blink to bright, lit from bright to blink.
  // Pressing it twice returns to blink, which a key that merely set bright would not do.
  const Case cases[] = {
      {"one", "", "blink\n"},
      {"lit", "", "bright\n"},
      {"one", "at 1500 key F10\n", "bright\n"},
      {"lit", "at 1500 key F10\n", "blink\n"},
      {"one", "at 1500 key F10\nat 1800 key F10\n", "blink\n"},
  };
  for (const Case& c : cases) {
    write_file(dir / "run.script", std::string(c.keys) + "at 2500 snap s\nat 2600 end\n");
    korvel::test::HeadlessRun run = run_headless(
        dir, {"--script", dir / "run.script", "--snapshots", dir / "out", dir / c.slide});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / "out/s.mode"), c.mode) << c.slide << " " << c.keys;
  }
}

// An environment variable set for one scope, then put back.
struct ScopedEnv {
  // A null value removes the variable for the scope.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    // Copied before the change below, after which the pointer from getenv may no longer hold the
    // old text.
    if (had_) old_ = old;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  // had_ tells a variable that was unset from one that was empty, so the first is removed again.
  ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }
  // The pointer is kept, not the text, so the name must outlive the scope; the tests pass
  // literals.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// F2 with an interpreter that would leave a mark: none is left, the output
// says a stand-in ran, and the stand-in holds the screen for --shell-time.
TEST_F(HeadlessRun, F2StartsNoInterpreterAndSaysAStandInRan) {
  const std::string marker = dir / "marker";
  write_file(dir / "interpreter", "#!/bin/sh\ntouch " + marker + "\n");
  // Made executable so that a start would succeed and leave the mark; otherwise a missing mark
  // would prove nothing.
  ASSERT_EQ(chmod((dir / "interpreter").c_str(), 0755), 0);
  write_file(dir / "run.script", "at 1500 key F2\nat 4000 snap during\nat 6000 end\n");
  const std::string interpreter = dir / "interpreter";
  struct Case {
    const char* comspec;
    const char* shell;
    const char* shell_time;
    bool still_in_shell_at_4000;
  };
  for (const Case& c : {Case{interpreter.c_str(), nullptr, "0", false},
                        Case{"", interpreter.c_str(), "3000", true}}) {
    ScopedEnv comspec("COMSPEC", c.comspec);
    ScopedEnv shell("SHELL", c.shell);
    korvel::test::HeadlessRun run =
        run_headless(dir, {"--seed", "1", "--script", dir / "run.script", "--shell-time",
                           c.shell_time, "--snapshots", dir / "out", dir / "one"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("korvel-headless: at 1500 ms, the command interpreter " + interpreter +
                           " was not started (stand-in, " + c.shell_time + " ms)\n"),
              std::string::npos)
        << run.out;
    const std::string during = read_file(dir / "out/during.txt");
    // The message has to open the screen, at offset 0. With the check for a full row of A below,
    // the snapshot must show either the shell or the slide, not a mixture.
    EXPECT_EQ(during.find("Type 'EXIT' to resume display") == 0, c.still_in_shell_at_4000)
        << during;
    EXPECT_EQ(during.find(std::string(80, 'A')) != std::string::npos, !c.still_in_shell_at_4000);
  }
  EXPECT_NE(access(marker.c_str(), F_OK), 0) << "the interpreter was started";
}

}  // namespace
}  // namespace korvel::test

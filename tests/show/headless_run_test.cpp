// Runs the built korvel-headless on a deck made here and reads back what it
// left: exit status, snapshot files and its standard output.
#include "tests/support/headless_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/show/show_fixture.h"

namespace korvel {
namespace {

using korvel_test::headless_known;
using korvel_test::read_file;
using korvel_test::run_headless;
using korvel_test::TempDir;
using korvel_test::write_file;
using korvel_test::write_slide;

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
  korvel_test::HeadlessRun run = run_headless(
      dir, {"--seed", "7", "--script", dir / "run.script", "--snapshots", dir / "out", dir / "*"});
  EXPECT_EQ(run.status, 0);
  std::string cells = read_file(dir / "out/first.cells");
  ASSERT_EQ(cells.size(), 4000u);
  EXPECT_EQ(cells[3998], 'A');
  std::string text = read_file(dir / "out/second.txt");
  ASSERT_GE(text.size(), 81u);
  EXPECT_EQ(text.substr(text.size() - 81), std::string(80, 'B') + "\n");
  // The banner, in UTF-8 box characters, is what the user's terminal keeps.
  EXPECT_NE(run.out.find("\n\r \u250C\u2500\u2500"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\u2502  KORVEL Auto Display Version 3.5  \u2502"), std::string::npos);
}

TEST_F(HeadlessRun, ExitStatusesOfTheProgram) {
  write_file(dir / "bad.script", "at 100 frobnicate\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* in_output;
    const char* in_error;
  };
  const Case cases[] = {
      {{"--limit", "3000", dir / "one"}, 0, "Thank you for using the program", ""},
      {{dir / "nothing*"},
       4,
       "\a"
       "Error: No file(s) found\n",
       ""},
      {{"--frobnicate"}, 2, "", "--frobnicate"},
      {{"--script", dir / "bad.script", dir / "one"}, 2, "", "line 1"},
      {{"--limit", "1000", "--snapshots", dir / "one.DEB/x", dir / "one"}, 2, "", "one.DEB/x"},
      {{"--version"}, 0, "korvel-headless ", ""},
  };
  for (const Case& c : cases) {
    korvel_test::HeadlessRun run = run_headless(dir, c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_NE(run.out.find(c.in_output), std::string::npos) << c.args[0] << ": " << run.out;
    EXPECT_NE(run.err.find(c.in_error), std::string::npos) << c.args[0] << ": " << run.err;
    EXPECT_EQ(run.err.empty(), *c.in_error == '\0') << c.args[0] << ": " << run.err;
  }
}

}  // namespace
}  // namespace korvel

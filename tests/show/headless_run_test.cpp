// Runs the built korvel-headless on a deck made here and reads back what it
// left: exit status, snapshot files and its standard output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "tests/show/show_fixture.h"

extern char** environ;

namespace korvel {
namespace {

using korvel_test::TempDir;
using korvel_test::write_file;
using korvel_test::write_slide;

std::string read_all(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

#ifndef KORVEL_HEADLESS_BINARY
#define KORVEL_HEADLESS_BINARY ""
#endif

struct HeadlessResult {
  int status = -1;
  std::string out;
  std::string err;
};

// The program's stdin is empty; its stdout and stderr go to files.
HeadlessResult run_headless(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), KORVEL_HEADLESS_BINARY);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string out_path = dir / "stdout";
  const std::string err_path = dir / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  HeadlessResult run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = read_all(out_path);
  run.err = read_all(err_path);
  return run;
}

class HeadlessRun : public testing::Test {
 protected:
  void SetUp() override {
    if (std::string(KORVEL_HEADLESS_BINARY).empty()) {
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
  HeadlessResult run = run_headless(
      dir, {"--seed", "7", "--script", dir / "run.script", "--snapshots", dir / "out", dir / "*"});
  EXPECT_EQ(run.status, 0);
  std::string cells = read_all(dir / "out/first.cells");
  ASSERT_EQ(cells.size(), 4000u);
  EXPECT_EQ(cells[3998], 'A');
  std::string text = read_all(dir / "out/second.txt");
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
    HeadlessResult run = run_headless(dir, c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_NE(run.out.find(c.in_output), std::string::npos) << c.args[0] << ": " << run.out;
    EXPECT_NE(run.err.find(c.in_error), std::string::npos) << c.args[0] << ": " << run.err;
    EXPECT_EQ(run.err.empty(), *c.in_error == '\0') << c.args[0] << ": " << run.err;
  }
}

}  // namespace
}  // namespace korvel

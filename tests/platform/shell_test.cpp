// The command interpreter on the virtual machine: which one, the stand-in
// that takes its place, and the hand-over around it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/virtual/virtual_host.h"
#include "show/program_state.h"

namespace korvel::test {
namespace {

// Checks which program run_command_interpreter picks and what it hands over, using the hand-over
// count, the recorded runs and the virtual time kept by the virtual host. COMSPEC comes first;
// SHELL counts only when COMSPEC is unset or empty. Both belong to the whole process, so they are
// saved and unset before each test and put back after it. Files a test needs go into a fresh
// directory that is removed at the end.
class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_program_state();
    save("COMSPEC", comspec_);
    save("SHELL", shell_);
    unsetenv("COMSPEC");
    unsetenv("SHELL");
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/korvel-shell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    restore("COMSPEC", comspec_);
    restore("SHELL", shell_);
    std::string command = "rm -rf " + dir_;
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void save(const char* name, std::string& value) {
    const char* v = std::getenv(name);
    // The value is copied because later changes to the environment may invalidate the pointer from
    // getenv. The marker keeps an unset variable apart from an empty one, so that restore can
    // unset it again.
    value = v != nullptr ? v : "\x01unset";
  }
  static void restore(const char* name, const std::string& value) {
    if (value == "\x01unset") {
      unsetenv(name);
    } else {
      setenv(name, value.c_str(), 1);
    }
  }
  std::string comspec_, shell_, dir_;
};

TEST_F(Shell, WithNeitherVariableNothingIsStarted) {
  EXPECT_EQ(run_command_interpreter(), 0);
  // An empty variable counts the same as an unset one.
  setenv("COMSPEC", "", 1);
  setenv("SHELL", "", 1);
  EXPECT_EQ(run_command_interpreter(), 0);
  EXPECT_EQ(virtual_hand_overs(), 0);
}

TEST_F(Shell, TheStandInRunsWhenTheInterpreterCouldStart) {
  const std::string plain_file = dir_ + "/plain";
  // The unnamed stream closes at the end of the statement, so the file is complete before anything
  // looks at it.
  std::ofstream(plain_file) << "not a program\n";
  // The result tells whether the program could be started, not how it ended: /bin/false gives 1. A
  // missing path, a directory and a plain text file give 0, even with a usable SHELL beside them.
  const struct {
    const char* comspec;
    const char* shell;
    int result;  // as the real interpreter would start or not
  } cases[] = {
      {"/bin/true", nullptr, 1},
      {"/bin/false", "/bin/true", 1},
      {"", "/bin/true", 1},
      {nullptr, "/bin/false", 1},
      {"/nonexistent/command.com", "/bin/true", 0},  // COMSPEC is taken, not SHELL
      {"/tmp", "/bin/true", 0},
      {plain_file.c_str(), "/bin/true", 0},
  };
  int hand_overs = 0;
  for (const auto& c : cases) {
    c.comspec != nullptr ? setenv("COMSPEC", c.comspec, 1) : unsetenv("COMSPEC");
    c.shell != nullptr ? setenv("SHELL", c.shell, 1) : unsetenv("SHELL");
    const std::size_t runs = virtual_interpreter_runs().size();
    EXPECT_EQ(run_command_interpreter(), c.result) << (c.comspec ? c.comspec : "-");
    // A result of 1 goes with exactly one hand-over, and a failed start adds none.
    hand_overs += c.result;
    EXPECT_EQ(virtual_hand_overs(), hand_overs);
    if (c.result == 0) continue;
    ASSERT_EQ(virtual_interpreter_runs().size(), runs + 1);
    const bool comspec = c.comspec != nullptr && c.comspec[0] != '\0';
    EXPECT_EQ(virtual_interpreter_runs().back().path, comspec ? c.comspec : c.shell);
  }
}

TEST_F(Shell, ThePendingOutputIsShownAtTheHandOver) {
  set_text_mode();
  standard_output("cleared away");
  // Text written before the clear must not turn up at the hand-over; only the line written after
  // it does.
  clear_screen();
  standard_output("Type 'EXIT' to resume display . . . \r\n");
  setenv("COMSPEC", "/bin/true", 1);
  ASSERT_EQ(run_command_interpreter(), 1);
  EXPECT_EQ(virtual_handed_over_output(), "Type 'EXIT' to resume display . . . \r\n");
}

// The virtual machine starts nothing: an interpreter that would leave a mark
// leaves none, and the stand-in takes the virtual time it is given.
TEST_F(Shell, TheStandInStartsNoProcessAndTakesItsVirtualTime) {
  const std::string script = dir_ + "/interpreter";
  const std::string marker = dir_ + "/marker";
  std::ofstream(script) << "#!/bin/sh\ntouch " << marker << "\n";
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  setenv("COMSPEC", script.c_str(), 1);
  // Zero must leave the virtual clock where it is, and 1.5 s must move it by exactly that much.
  for (std::int64_t lasts_us : {0, 1'500'000}) {
    virtual_set_interpreter_time(lasts_us);
    const std::int64_t before = virtual_elapsed_us();
    ASSERT_EQ(run_command_interpreter(), 1);
    EXPECT_EQ(virtual_elapsed_us() - before, lasts_us);
    ASSERT_FALSE(virtual_interpreter_runs().empty());
    // The run is stamped with the time it began, before its own duration is added.
    EXPECT_EQ(virtual_interpreter_runs().back().at_us, before);
    EXPECT_EQ(virtual_interpreter_runs().back().lasted_us, lasts_us);
  }
  EXPECT_EQ(virtual_interpreter_runs().size(), 2u);
  EXPECT_NE(access(marker.c_str(), F_OK), 0) << "the interpreter was started";
}

}  // namespace
}  // namespace korvel::test

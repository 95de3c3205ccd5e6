// The command interpreter: which one, how it is started, and the terminal
// hand-over around it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/virtual/virtual_host.h"

namespace korvel {
namespace {

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_pc_state();
    virtual_reset();
    save("COMSPEC", comspec_);
    save("SHELL", shell_);
    unsetenv("COMSPEC");
    unsetenv("SHELL");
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

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST_F(Shell, WithNeitherVariableNothingIsStarted) {
  EXPECT_EQ(run_command_interpreter(), 0);
  setenv("COMSPEC", "", 1);
  setenv("SHELL", "", 1);
  EXPECT_EQ(run_command_interpreter(), 0);
  EXPECT_EQ(virtual_hand_overs(), 0);
}

TEST_F(Shell, TheInterpreterRunsWithTheTerminalHandedOver) {
  const struct {
    const char* comspec;
    const char* shell;
    int result;
  } cases[] = {
      {"/bin/true", nullptr, 1},
      {"/bin/false", nullptr, 1},  // its exit status does not matter
      {"", "/bin/true", 1},
      {nullptr, "/bin/true", 1},
      {"/nonexistent/command.com", "/bin/true", 0},
  };
  int hand_overs = 0;
  for (const auto& c : cases) {
    c.comspec != nullptr ? setenv("COMSPEC", c.comspec, 1) : unsetenv("COMSPEC");
    c.shell != nullptr ? setenv("SHELL", c.shell, 1) : unsetenv("SHELL");
    EXPECT_EQ(run_command_interpreter(), c.result) << (c.comspec ? c.comspec : "-");
    EXPECT_EQ(virtual_hand_overs(), ++hand_overs);
  }
}

TEST_F(Shell, ThePendingOutputIsShownAtTheHandOver) {
  set_text_mode();
  standard_output("cleared away");
  clear_screen();
  standard_output("Type 'EXIT' to resume display . . . \r\n");
  setenv("COMSPEC", "/bin/true", 1);
  ASSERT_EQ(run_command_interpreter(), 1);
  EXPECT_EQ(virtual_handed_over_output(), "Type 'EXIT' to resume display . . . \r\n");
}

void record_interrupt(int) {}

// The child must find the keyboard signals in their default state even though
// the program ignores them while it waits, and gets an empty command line.
TEST_F(Shell, TheChildGetsDefaultSignalsAndNoArguments) {
  const std::string script = dir_ + "/interpreter";
  const std::string report = dir_ + "/report";
  std::ofstream(script) << "#!/bin/sh\necho \"$#\" > " << report
                        << "\ngrep '^SigIgn' /proc/$$/status >> " << report << "\n";
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  struct sigaction handler {
  }, previous{};
  handler.sa_handler = record_interrupt;
  sigaction(SIGINT, &handler, &previous);
  signal(SIGPIPE, SIG_IGN);
  setenv("COMSPEC", script.c_str(), 1);
  ASSERT_EQ(run_command_interpreter(), 1);
  std::istringstream lines(file_text(report));
  int arguments = -1;
  std::string label, mask;
  lines >> arguments >> label >> mask;
  EXPECT_EQ(arguments, 0);
  ASSERT_EQ(label, "SigIgn:");
  const unsigned long ignored = std::stoul(mask, nullptr, 16);
  for (int signo : {SIGINT, SIGQUIT, SIGPIPE})
    EXPECT_EQ(ignored & (1UL << (signo - 1)), 0u) << signo;
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, record_interrupt);
  sigaction(SIGINT, &previous, nullptr);
  signal(SIGPIPE, SIG_DFL);
}

}  // namespace
}  // namespace korvel

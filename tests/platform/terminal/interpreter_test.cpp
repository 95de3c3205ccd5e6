// The terminal host's command interpreter: a real process, started without a
// shell and waited for.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/terminal/child_process.h"

namespace korvel::test {
namespace {

// Each test works in a directory of its own, so the scripts and reports it writes under fixed
// names such as "interpreter" cannot meet those of another test or run.
class Interpreter : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/korvel-interpreter-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf " + dir_;
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string dir_;
};

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST_F(Interpreter, ItRunsWhenItCanStartWhateverItsExitStatus) {
  const std::string marker = dir_ + "/ran";
  const std::string script = dir_ + "/interpreter";
  // The temporary stream closes at the end of the statement. That matters because Linux refuses to
  // execute a file that is still open for writing.
  std::ofstream(script) << "#!/bin/sh\ntouch " << marker << "\nexit 3\n";
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  // Exit statuses 1 (/bin/false) and 3 (the script) still count as started; a missing path and a
  // directory, which cannot be executed, do not.
  const struct {
    std::string path;
    bool started;
  } cases[] = {
      {"/bin/true", true}, {"/bin/false", true},
      {script, true},      {"/nonexistent/command.com", false},
      {"/tmp", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(run_interpreter_and_wait(c.path.c_str()), c.started) << c.path;
  // The script makes the marker itself, so without the wait this check would race with the child.
  EXPECT_EQ(access(marker.c_str(), F_OK), 0) << "waited for";
}

void record_interrupt(int) {}

// The child must find the keyboard signals in their default state even though
// the program ignores them while it waits, and gets an empty command line.
TEST_F(Interpreter, TheChildGetsDefaultSignalsAndNoArguments) {
  const std::string script = dir_ + "/interpreter";
  const std::string report = dir_ + "/report";
  // $$ is the shell's own process id, so grep reads the mask of the started script and not its
  // own.
  std::ofstream(script) << "#!/bin/sh\necho \"$#\" > " << report
                        << "\ngrep '^SigIgn' /proc/$$/status >> " << report << "\n";
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  struct sigaction handler {
  }, previous{};
  // A caught signal falls back to its default on exec, but an ignored one stays ignored. SIGPIPE
  // is therefore set to SIG_IGN below: it reads as default in the child only if it was put back
  // before the exec.
  handler.sa_handler = record_interrupt;
  sigaction(SIGINT, &handler, &previous);
  signal(SIGPIPE, SIG_IGN);
  ASSERT_TRUE(run_interpreter_and_wait(script.c_str()));
  std::istringstream lines(file_text(report));
  // An empty report leaves this at -1, which cannot pass for a count of 0.
  int arguments = -1;
  std::string label, mask;
  lines >> arguments >> label >> mask;
  EXPECT_EQ(arguments, 0);
  ASSERT_EQ(label, "SigIgn:");
  const unsigned long ignored = std::stoul(mask, nullptr, 16);
  // Signal n is bit n - 1 of the mask: SIGINT (2) is 0x2, SIGQUIT (3) is 0x4 and SIGPIPE (13) is
  // 0x1000.
  for (int signo : {SIGINT, SIGQUIT, SIGPIPE})
    EXPECT_EQ(ignored & (1UL << (signo - 1)), 0u) << signo;
  struct sigaction after {};
  // With a null new action sigaction only reports the current one, which must be the handler
  // installed before the run.
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, record_interrupt);
  sigaction(SIGINT, &previous, nullptr);
  signal(SIGPIPE, SIG_DFL);
}

}  // namespace
}  // namespace korvel::test

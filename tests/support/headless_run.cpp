/*
 * Starts a built program as a child process and collects its exit status, ending signal and
 * output. run_headless and run_deck differ only in the binary path they give run_program, which
 * the build supplies as a macro. Output goes to files in the caller's directory, so run_program
 * can wait first and read later without a full pipe stalling the child.
 */
#include "tests/support/headless_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <utility>

// POSIX leaves it to the program to declare this; the child gets the same environment.
extern char** environ;

#ifndef KORVEL_HEADLESS_BINARY
#define KORVEL_HEADLESS_BINARY ""
#endif
#ifndef KORVEL_DECK_BINARY
#define KORVEL_DECK_BINARY ""
#endif

namespace korvel_test {

bool headless_known() { return !std::string(KORVEL_HEADLESS_BINARY).empty(); }

namespace {

// Waits for pid at most timeout_s seconds, then kills it.
int wait_or_kill(pid_t pid, int timeout_s) {
  int wait_status = 0;
  // Polls every 5 ms and counts sleeps rather than clock time, so the real wait can be somewhat
  // longer.
  for (int waited_ms = 0; waited_ms < timeout_s * 1000; waited_ms += 5) {
    if (waitpid(pid, &wait_status, WNOHANG) == pid) return wait_status;
    timespec pause{0, 5'000'000};
    nanosleep(&pause, nullptr);
  }
  kill(pid, SIGKILL);
  // Reaps the killed child, and wait_status now carries the SIGKILL that the caller reports.
  waitpid(pid, &wait_status, 0);
  return wait_status;
}

}  // namespace

namespace {

HeadlessRun run_program(const char* binary, const TempDir& dir, std::vector<std::string> args,
                        int timeout_s) {
  // Has to come before the loop below: argv points into the strings of args, which must not move
  // afterwards.
  args.insert(args.begin(), binary);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string out_path = dir / "stdout", err_path = dir / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  HeadlessRun run;
  // When the spawn fails, run keeps its status of -1 and signal of 0.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int wait_status = wait_or_kill(pid, timeout_s);
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    run.signal = WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = read_file(out_path);
  run.err = read_file(err_path);
  return run;
}

}  // namespace

HeadlessRun run_headless(const TempDir& dir, std::vector<std::string> args, int timeout_s) {
  return run_program(KORVEL_HEADLESS_BINARY, dir, std::move(args), timeout_s);
}

HeadlessRun run_deck(const TempDir& dir, std::vector<std::string> args, int timeout_s) {
  return run_program(KORVEL_DECK_BINARY, dir, std::move(args), timeout_s);
}

}  // namespace korvel_test

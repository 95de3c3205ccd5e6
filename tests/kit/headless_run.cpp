/*
 * Starts a built program as a child process, waits for it with a time limit and returns its exit
 * status, signal and output. The runners build an argument list and hand it to run_argv, which
 * sends the child's output to two files in the caller's folder and reads them back once it has
 * ended. Runs that share a folder overwrite each other's output, so they must come one after
 * another.
 */
#include "tests/kit/headless_run.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

extern char** environ;

#ifndef KORVEL_HEADLESS_BINARY
#define KORVEL_HEADLESS_BINARY ""
#endif
#ifndef KORVEL_DECK_BINARY
#define KORVEL_DECK_BINARY ""
#endif

namespace korvel::test {

bool headless_known() { return !std::string(KORVEL_HEADLESS_BINARY).empty(); }

namespace {

// Waits for pid at most timeout_s seconds, then kills it.
int wait_or_kill(pid_t pid, int timeout_s) {
  int wait_status = 0;
  // Polls every 5 ms, so 30 seconds are at most 6000 rounds; only the pauses are counted, so the
  // real limit is slightly longer.
  for (int waited_ms = 0; waited_ms < timeout_s * 1000; waited_ms += 5) {
    if (waitpid(pid, &wait_status, WNOHANG) == pid) return wait_status;
    timespec pause{0, 5'000'000};
    nanosleep(&pause, nullptr);
  }
  kill(pid, SIGKILL);
  // Reaps the killed child; the status then carries SIGKILL, unless the child had ended just
  // before.
  waitpid(pid, &wait_status, 0);
  return wait_status;
}

}  // namespace

namespace {

constexpr const char* setpriv = "/usr/bin/setpriv";

// args[0] is the program to start.
HeadlessRun run_argv(const TempDir& dir, std::vector<std::string> args, int timeout_s) {
  // The pointers lead into args, which must stay unchanged until the spawn; the null ends the
  // list.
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
  // posix_spawn does not search PATH, so argv[0] must be a path. If it fails, run keeps status -1
  // and signal 0.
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

HeadlessRun run_program(const char* binary, const TempDir& dir, std::vector<std::string> args,
                        int timeout_s) {
  args.insert(args.begin(), binary);
  return run_argv(dir, std::move(args), timeout_s);
}

}  // namespace

std::string unprivileged_run_missing() {
  if (geteuid() != 0) return "";
  if (getpwnam("nobody") == nullptr) return "the tests run as root and there is no user nobody";
  if (access(setpriv, X_OK) != 0)
    return std::string("the tests run as root and ") + setpriv + " is missing (util-linux)";
  return "";
}

HeadlessRun run_headless_unprivileged(const TempDir& dir, std::vector<std::string> args,
                                      int timeout_s) {
  if (geteuid() != 0) return run_headless(dir, std::move(args), timeout_s);
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr || access(setpriv, X_OK) != 0) return HeadlessRun{};
  // Root may read whatever it likes: the modes only bind once the files are
  // someone else's.
  std::error_code error;
  // lchown changes a link itself, not the file it points to, which may lie outside dir.
  bool given = lchown(dir.path.c_str(), nobody->pw_uid, nobody->pw_gid) == 0;
  // The call stands before && given, so entries after a failure are still handed over and the
  // failure is remembered.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path, error))
    given = lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid) == 0 && given;
  if (!given || error) {
    HeadlessRun failed;
    failed.err = dir.path + " could not be given to the user nobody";
    return failed;
  }
  // setpriv replaces itself with the program, so the pid, status and signal are the program's own;
  // --clear-groups drops root's extra groups.
  args.insert(args.begin(), {setpriv, "--reuid=" + std::to_string(nobody->pw_uid),
                             "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups",
                             KORVEL_HEADLESS_BINARY});
  return run_argv(dir, std::move(args), timeout_s);
}

HeadlessRun run_headless(const TempDir& dir, std::vector<std::string> args, int timeout_s) {
  return run_program(KORVEL_HEADLESS_BINARY, dir, std::move(args), timeout_s);
}

HeadlessRun run_deck(const TempDir& dir, std::vector<std::string> args, int timeout_s) {
  return run_program(KORVEL_DECK_BINARY, dir, std::move(args), timeout_s);
}

}  // namespace korvel::test

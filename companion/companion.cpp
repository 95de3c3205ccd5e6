/*
 * Starts a helper program as a child process and later collects it. companion_start gets the
 * program from companion_program, describes the child's standard files and signals, and spawns it.
 * The pid it returns goes to companion_reaped_within, which polls until the child has ended or the
 * time is up.
 */
#include "companion/companion.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

extern char** environ;

namespace korvel {

namespace {

void sleep_ms(long ms) {
  // ms must stay below 1000, because tv_nsec has to be under a second. An interrupted nanosleep
  // writes the rest back into pause, so the loop sleeps only what is left.
  timespec pause{0, ms * 1'000'000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

void route(posix_spawn_file_actions_t& actions, int fd, int target, int mode) {
  if (fd < 0) {
    posix_spawn_file_actions_addopen(&actions, target, "/dev/null", mode, 0);
  } else if (fd != target) {
    posix_spawn_file_actions_adddup2(&actions, fd, target);
  }
}

}  // namespace

std::string companion_program(const char* name) {
  std::vector<char> self(PATH_MAX + 1);
  const ssize_t n = readlink("/proc/self/exe", self.data(), PATH_MAX);
  if (n > 0) {
    // readlink adds no terminating zero, so the length comes from n.
    std::string path(self.data(), static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
      path = path.substr(0, slash + 1) + name;
      if (access(path.c_str(), X_OK) == 0) return path;
    }
  }
  return name;
}

pid_t companion_start(const char* name, const std::vector<std::string>& args,
                      const CompanionFiles& files, std::string& error) {
  const std::string program = companion_program(name);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(name));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  route(actions, files.in, 0, O_RDONLY);
  route(actions, files.out, 1, O_WRONLY);
  route(actions, files.err, 2, O_WRONLY);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  // Blocked and ignored signals would otherwise pass through exec into the child.
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = -1;
  // posix_spawn returns the error number itself, so failed goes to strerror rather than errno.
  const int failed =
      program.find('/') != std::string::npos
          ? posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ)
          : posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    error = std::string(name) + " cannot be started: " + std::strerror(failed);
    return -1;
  }
  return child;
}

bool companion_reaped_within(pid_t child, long ms, int* status) {
  for (long waited = 0;; waited += 2) {
    int got_status = 0;
    const pid_t got = waitpid(child, &got_status, WNOHANG);
    if (got == child) {
      if (status != nullptr) *status = got_status;
      return true;
    }
    // No such child is left to wait for, which counts as ended; *status is not written then.
    if (got < 0 && errno == ECHILD) return true;
    // Tested after the poll, so an ms of 0 still looks once, and 4 looks at 0, 2 and 4. On false
    // the child is still unreaped and can be asked about again.
    if (waited >= ms) return false;
    sleep_ms(2);
  }
}

}  // namespace korvel

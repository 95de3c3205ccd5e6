// The command interpreter, started on the user's terminal and waited for.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include "platform/host.h"
#include "platform/terminal/child_process.h"
#include "platform/terminal/tty.h"

extern char** environ;

namespace korvel {

// Like system(): while the child has the terminal, the keyboard's interrupt
// and quit signals are the child's business, not a reason to end the show.
bool run_interpreter_and_wait(const char* path) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_int {
  }, old_quit{};
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  posix_spawnattr_t attributes;
  child_spawn_attributes(attributes, false);
  // The interpreter gets the terminal for all three of its standard streams,
  // whatever the show's own are (a recording on standard output, input from
  // a pipe): a fresh, blocking open of the controlling terminal, never the
  // show's own descriptor, which does not wait.
  // Without a controlling terminal (a test's run) the streams stay as they are.
  posix_spawn_file_actions_t streams;
  posix_spawn_file_actions_init(&streams);
  const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal >= 0) {
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
      posix_spawn_file_actions_adddup2(&streams, terminal, stream);
  }
  char* argv[] = {const_cast<char*>(path), nullptr};
  pid_t pid = -1;
  const bool started = posix_spawn(&pid, path, &streams, &attributes, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&streams);
  if (terminal >= 0) close(terminal);
  posix_spawnattr_destroy(&attributes);
  if (started) wait_for_child(pid);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return started;
}

int host_run_interpreter(const char* path, const char* pending_output) {
  hand_terminal_to_child(pending_output);
  const bool started = run_interpreter_and_wait(path);
  take_terminal_from_child();
  return started ? 1 : 0;
}

}  // namespace korvel

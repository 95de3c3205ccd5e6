#include "platform/terminal/child_process.h"

#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace korvel {

void child_spawn_attributes(posix_spawnattr_t& attributes, bool new_group) {
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signo : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD,
                    SIGWINCH, SIGCONT}) {
    sigaddset(&defaults, signo);
  }
  sigset_t empty;
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &empty);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (new_group) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  posix_spawnattr_setflags(&attributes, flags);
}

// A child without job control (a script, a REPL) stops on the Ctrl-Z meant
// for it and would hold the terminal for ever, with korvel waiting and
// ignoring the keyboard's signals: it is continued at once, so the user keeps
// a working terminal and leaves the child as usual.
void wait_for_child(pid_t pid) {
  for (;;) {
    int status = 0;
    const pid_t got = waitpid(pid, &status, WUNTRACED);
    if (got < 0 && errno == EINTR) continue;
    if (got == pid && WIFSTOPPED(status)) {
      kill(pid, SIGCONT);
      continue;
    }
    return;
  }
}

}  // namespace korvel

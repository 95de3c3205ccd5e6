// The command interpreter, started on the user's terminal and waited for.
#include <signal.h>

#include <cstdlib>
#include <initializer_list>

#include "platform/host.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/spawn.h"

extern char** environ;

namespace korvel {

namespace {

const char* interpreter_path() {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return nullptr;
}

// Like system(): while the child has the terminal, the keyboard's interrupt
// and quit signals are the child's business, not a reason to end the show.
bool spawn_and_wait(const char* path) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_int {
  }, old_quit{};
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  posix_spawnattr_t attributes;
  child_spawn_attributes(attributes, false);
  char* argv[] = {const_cast<char*>(path), nullptr};
  pid_t pid = -1;
  const bool started = posix_spawn(&pid, path, nullptr, &attributes, argv, environ) == 0;
  posix_spawnattr_destroy(&attributes);
  if (started) wait_for_child(pid);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return started;
}

}  // namespace

int run_command_interpreter() {
  const char* path = interpreter_path();
  if (path == nullptr) return 0;
  host_hand_over(pc_state().pending_output.c_str());
  const bool started = spawn_and_wait(path);
  host_take_back();
  return started ? 1 : 0;
}

}  // namespace korvel

// The command interpreter: which one the show asks the host to run.
#include <cstdlib>
#include <initializer_list>

#include "platform/host.h"
#include "platform/pc.h"
#include "platform/pc_state.h"

namespace korvel {

namespace {

const char* interpreter_path() {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return nullptr;
}

}  // namespace

int run_command_interpreter() {
  const char* path = interpreter_path();
  if (path == nullptr) return 0;
  return host_run_interpreter(path, pc_state().pending_output.c_str());
}

}  // namespace korvel

// The presenter console's socket, opened for the korvel program.
#include <cstdlib>

#include "console/console_link.h"
#include "console/console_protocol.h"

namespace korvel {

namespace {

// Ends that never reach the screen's release (no slide found, an error)
// still remove the socket and end the console.
void close_link_at_exit() { console_link_close(); }

}  // namespace

bool console_link_open_named(const std::string& name, std::string* error) {
  std::string path;
  if (!console_socket_path(name, std::getenv("XDG_RUNTIME_DIR"), &path, error)) return false;
  if (!console_link_open(path, error)) return false;
  std::atexit(close_link_at_exit);
  return true;
}

}  // namespace korvel

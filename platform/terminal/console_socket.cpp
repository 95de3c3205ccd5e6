// The presenter console's socket, opened for the korvel program.
#include <cstdlib>

#include "platform/terminal/codec/console_protocol.h"
#include "platform/terminal/link/console_link.h"
#include "platform/terminal/terminal_host.h"

namespace korvel {

namespace {

// Ends that never reach the screen's release (no slide found, an error)
// still remove the socket and end the console.
void close_link_at_exit() { console_link_close(); }

}  // namespace

bool terminal_host_open_console(const std::string& name, std::string* error) {
  std::string path;
  if (!console_socket_path(name, std::getenv("XDG_RUNTIME_DIR"), &path, error)) return false;
  if (!console_link_open(path, error)) return false;
  std::atexit(close_link_at_exit);
  return true;
}

}  // namespace korvel

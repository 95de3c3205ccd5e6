// Set-up of the terminal host, called by the korvel program's main().
#pragma once

#include <string>

namespace korvel {

enum class ColorDepth { automatic, truecolor, palette256, basic16 };

struct TerminalOptions {
  ColorDepth colors = ColorDepth::automatic;
  bool mouse = true;  // --no-mouse clears it: mouse_reset() then returns 0
};

// Opens the controlling terminal (/dev/tty) and installs the signal
// handling that always gives it back. Returns false when there is no
// terminal. The terminal itself is taken (raw mode, alternate screen) only
// once the show sets the text mode.
bool terminal_host_open(const TerminalOptions& options);

// Opens the presenter console's socket: `name` is a path, or a bare name
// placed in $XDG_RUNTIME_DIR. False with the reason when it cannot be made.
bool terminal_host_open_console(const std::string& name, std::string* error);

}  // namespace korvel

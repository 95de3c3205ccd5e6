// Set-up of the terminal host, called by the korvel program's main().
#pragma once

#include <string>

#include "platform/color_depth.h"

namespace korvel {

struct TerminalOptions {
  ColorDepth colors = ColorDepth::automatic;
  Charset charset = Charset::automatic;
  bool mouse = true;  // --no-mouse clears it: mouse_reset() then returns 0
};

// Opens the controlling terminal (/dev/tty) and installs the signal
// handling that always gives it back. Returns false when there is no
// terminal. The terminal itself is taken (raw mode, alternate screen) only
// once the show sets the text mode.
bool terminal_host_open(const TerminalOptions& options);

// After terminal_host_open: why the terminal that TERM names cannot show
// the slides (it is unknown, or cannot place the cursor), "" when it can.
std::string terminal_host_refusal();

// Opens the presenter console's socket: `name` is a path, or a bare name
// placed in $XDG_RUNTIME_DIR. False with the reason when it cannot be made.
bool terminal_host_open_console(const std::string& name, std::string* error);

}  // namespace korvel

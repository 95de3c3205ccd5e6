// Set-up of the terminal host, called by the korvel program's main().
#pragma once

#include "platform/color_depth.h"

namespace korvel {

struct TerminalOptions {
  ColorDepth colors = ColorDepth::automatic;
  bool mouse = true;  // --no-mouse clears it: mouse_reset() then returns 0
};

// Opens the controlling terminal (/dev/tty) and installs the signal
// handling that always gives it back. Returns false when there is no
// terminal. The terminal itself is taken (raw mode, alternate screen) only
// once the show sets the text mode.
bool terminal_host_open(const TerminalOptions& options);

}  // namespace korvel

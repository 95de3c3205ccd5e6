// Set-up of the terminal host, called by the korvel program's main().
#pragma once

#include <cstddef>
#include <string>

#include "platform/color_depth.h"
#include "platform/pc_state.h"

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
// After terminal_host_open: the colours the terminal is sent in.
ColorDepth terminal_host_colors();

// Sees what the host does with the terminal: every byte it writes there, the
// terminal's size whenever it is learnt or changes, and the
// moments the show presents, begins to wait for input and lets the screen
// go. Any member may be left out; several taps may be added. Files to watch
// in the same wait are platform/watched_files.h.
struct TerminalTap {
  void (*sent)(const char* bytes, std::size_t count) = nullptr;
  void (*size)(int columns, int rows) = nullptr;
  void (*presented)(const PcState& state) = nullptr;
  void (*waiting)(const PcState& state) = nullptr;
  void (*released)() = nullptr;
};
void terminal_host_add_tap(const TerminalTap& tap);

}  // namespace korvel

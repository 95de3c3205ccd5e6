// The virtual machine: a clock that moves only when the program waits,
// scripted input, screen snapshots. Unit tests and korvel-headless use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace korvel {

// How far one empty keyboard poll moves the virtual clock.
inline constexpr std::int64_t virtual_poll_step_us = 1000;

struct VirtualSnapshot {
  std::int64_t at_us;  // virtual time since the run began
  std::string name;
  std::uint8_t screen[screen_bytes];
  int blink_mode;
};

// Back to a fresh machine: the clock at the given time of day (microseconds
// since local midnight), no input scheduled, no snapshots, a mouse present.
void virtual_reset(std::int64_t start_time_of_day_us = 12LL * 3600 * 1000000);

// Virtual microseconds since virtual_reset().
std::int64_t virtual_elapsed_us();

// Input that arrives at a virtual time (microseconds since virtual_reset()).
void virtual_key_at(std::int64_t at_us, KeyCode code);
void virtual_mouse_motion_at(std::int64_t at_us, int dx, int dy);
void virtual_mouse_press_at(std::int64_t at_us, int button);
void virtual_snapshot_at(std::int64_t at_us, const std::string& name);
// From this virtual time on, stop_requested() returns status.
void virtual_stop_at(std::int64_t at_us, int status);
void virtual_set_mouse(bool installed);

const std::vector<VirtualSnapshot>& virtual_snapshots();
// Everything written to standard output or echoed by the console after
// release_screen(), as bytes.
const std::string& virtual_output();

}  // namespace korvel

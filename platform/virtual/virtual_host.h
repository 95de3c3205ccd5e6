// The virtual machine: a clock that moves only when the program waits,
// scheduled input, and a tap that sees what the screen shows when. Unit
// tests and korvel-headless use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace korvel {

// How far one empty keyboard poll moves the virtual clock: a poll that finds
// no input due waits min(its longest wait, this step), ending early when
// scheduled input falls due sooner. Delays move the clock by exactly their
// length.
inline constexpr std::int64_t virtual_poll_step_us = 1000;

// Back to a fresh machine: the clock at the given time of day (microseconds
// since local midnight), no input scheduled, no taps (each told to reset
// first), a mouse present.
void virtual_reset(std::int64_t start_time_of_day_us = 12LL * 3600 * 1000000);

// Virtual microseconds since virtual_reset().
std::int64_t virtual_elapsed_us();

// Input that arrives at a virtual time (microseconds since virtual_reset()).
void virtual_key_at(std::int64_t at_us, KeyCode code);
void virtual_mouse_motion_at(std::int64_t at_us, int dx, int dy);
void virtual_mouse_press_at(std::int64_t at_us, int button);
// From this virtual time on, stop_requested() returns status (status 0 as
// stop_status_zero). The earliest stop set wins.
// At a virtual time the file at path changes, as the show's folders being
// followed (follow_folders) would tell: with a source, its bytes first
// replace the file's, as an editor saving it would.
void virtual_file_change_at(std::int64_t at_us, const std::string& path,
                            const std::string& source = "");
void virtual_stop_at(std::int64_t at_us, int status);
void virtual_set_mouse(bool installed);

// Sees what the machine does. Any member may be left out; adding a tap twice
// adds it once. Until the next virtual_reset(), which calls reset first.
struct VirtualTap {
  void (*presented)() = nullptr;  // after each present
  void (*polling)() = nullptr;    // as each keyboard poll begins, before its input is taken
  // The screen as it is now is what shows at every virtual time before
  // limit_us: the screen of a wait that began before a time and lasts
  // beyond it, else that of the first wait starting at or after it (a wait
  // that ends exactly at a time does not show there: the program may draw
  // before its next wait). Called after presented and polling.
  void (*shown_until)(std::int64_t limit_us) = nullptr;
  void (*reset)() = nullptr;  // the machine starts afresh
  bool operator==(const VirtualTap&) const = default;
};
void virtual_add_tap(const VirtualTap& tap);
// The longest a keyboard poll last offered the host to wait, in microseconds
// (a real terminal sleeps that long; the virtual clock still steps).
std::int64_t virtual_last_wait_offered_us();
// Everything written to standard output or echoed by the console after
// release_screen(), as bytes.
const std::string& virtual_output();

// The virtual machine never starts a process. The command interpreter is a
// stand-in: when the path names an executable file (so that the real one
// could start), it "runs" for the time set here (default 0) and returns;
// otherwise it could not be started, as the real one would not.
void virtual_set_interpreter_time(std::int64_t duration_us);

struct VirtualInterpreterRun {
  std::int64_t at_us;  // when it was started
  std::string path;    // the interpreter it stood in for
  std::int64_t lasted_us;
};
const std::vector<VirtualInterpreterRun>& virtual_interpreter_runs();

// How often the terminal was handed to a child (the stand-in interpreter),
// and the pending output shown at the last hand-over.
int virtual_hand_overs();
const std::string& virtual_handed_over_output();

}  // namespace korvel

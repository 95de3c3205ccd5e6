// What a host provides below the PC of pc.h. Exactly one host is linked into
// a program: platform/terminal (a real POSIX terminal) or platform/virtual
// (a deterministic machine for tests and headless runs).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pc_state.h"

namespace korvel {

// Microseconds since local midnight, in [0, 86'400'000'000).
std::int64_t host_time_of_day_us();
// A clock that never goes back, in microseconds, for deadlines.
std::int64_t host_monotonic_us();
// Sleep until host_monotonic_us() reaches the deadline.
void host_sleep_until(std::int64_t monotonic_deadline_us);

// Show the current screen memory, console cursor and blink mode.
void host_present(const PcState& state);

// Take pending input into the machine (keyboard_push*, mouse_add_*). Waits at
// most max_wait_us for input to arrive (0: only look).
void host_pump_input(std::int64_t max_wait_us);

// Around a child process that uses the terminal (the command interpreter):
// give the terminal back to the user (cooked mode, main screen, no mouse
// reporting), showing pending_output there first (what the show wrote to its
// standard output since the last clear_screen); then take it back and repaint.
void host_hand_over(const char* pending_output);
void host_take_back();

// The console wrote bytes after release_screen(): show them on the user's
// own screen in the given attribute.
void host_console_echo(const char* bytes, std::size_t count, std::uint8_t attribute);
void host_release();

// Standard output before the show and outside it.
void host_standard_output(const char* text);

// Non-zero: the exit status a signal or the end of a headless run asks for.
int host_stop_status();

}  // namespace korvel

// What a host provides below the PC of pc.h. Exactly one host is linked into
// a program: platform/terminal (a real POSIX terminal) or platform/virtual
// (a deterministic machine for tests and headless runs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// Runs the command interpreter at path with an empty command line and waits
// for it, the terminal handed to it with pending_output shown there first
// (what the show wrote to its standard output since the last clear_screen).
// 1 when it ran, 0 when it could not be started.
int host_run_interpreter(const char* path, const char* pending_output);

// The printer. dest: a file or device path, appended to; "|command args..."
// where the host may start a printer command; nullptr: the host's default.
// A printer that cannot be reached swallows the bytes; one that stops taking
// them never holds up the show for long.
void host_printer_open(const char* dest);
void host_printer_write(std::uint8_t byte);
// The end of one listing: a printer command has its input closed and is
// waited for, so lp queues the job now; the next byte starts the command
// again. Files and devices stay open. A listing has one time budget (about
// a second) from its first byte, for its writes and the command's end
// together: bytes the printer has not taken by then are dropped, and a
// command still running is ended (SIGTERM, then SIGKILL) and reaped.
void host_printer_end_job();
// Why bytes written since the printer was opened went nowhere ("" when
// none did, or when the host has nothing to say).
std::string host_printer_trouble();
// Back to no destination at all: bytes go nowhere until the next open.
void host_printer_close();

// The console wrote bytes after release_screen(): show them on the user's
// own screen in the given attribute.
void host_console_echo(const char* bytes, std::size_t count, std::uint8_t attribute);
void host_release();

// Standard output before the show and outside it.
void host_standard_output(const char* text);

// The host's own record back to how the program starts (tests only): the
// virtual machine as virtual_reset() leaves it; the terminal host's signals
// and printer forgotten.
void host_reset();

// Non-zero: the exit status a signal or the end of a headless run asks for.
int host_stop_status();

// Starts following the files of these folders (follow_folders in pc.h):
// each change goes to note_file_changed (platform/pc_state.h). The virtual
// host's changes come from its schedule instead.
bool host_follow_folders(const std::vector<std::string>& folders, std::string& why);

// True when fd is a terminal that has hung up (its other side is gone).
bool host_input_hung_up(int fd);

}  // namespace korvel

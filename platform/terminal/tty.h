// The terminal host's own state and its hold on the controlling terminal.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/codec/input_decoder.h"
#include "platform/terminal/codec/presenter.h"
#include "platform/terminal/terminal_host.h"
#include "platform/terminal/terminfo.h"

namespace korvel {

// How long each blink phase lasts: the PC shows bit-7 glyphs for 16 of its
// 70 Hz frames, then hides them for 16.
inline constexpr std::int64_t blink_phase_us = 229'000;

struct TerminalHostState {
  int tty = -1;     // /dev/tty, or -1 before terminal_host_open
  termios saved{};  // the user's own settings, given back at the end
  TerminalOptions options;
  TerminfoEntry terminfo;
  std::string refusal;  // why the terminal cannot show the slides, "" when it can
  ColorDepth depth = ColorDepth::basic16;
  bool taken = false;        // raw mode, alternate screen and mouse are ours
  bool handed_over = false;  // a child process has the terminal
  PresenterCaps caps;
  TerminalView view;
  PcFrame last_frame;  // what the last present showed
  bool last_frame_valid = false;
  bool blinking = false;  // the shown frame has glyphs that blink
  // When a read or a poll last found nothing to read on the terminal (-1:
  // not since the last wait).
  std::int64_t found_empty_us = -1;
  std::int64_t clock_minute_start = -1;  // the realtime minute the next field is for
  std::int64_t minute_start_of_day = 0;  // its first second, in local seconds since midnight
  int epoll_fd = -1;                     // the set that waits for input; -1 not made yet, -2 none
  InputDecoder decoder;
  std::vector<InputEvent> events;
  std::string out;
};

TerminalHostState& terminal_host();
// The terminfo entry, the refusal and the glyph set, from the environment
// and the options already in h.
void read_terminal_caps(TerminalHostState& h);
void reset_terminal_host();

std::int64_t monotonic_now_us();

// Raw mode (keeping the signal keys), alternate screen, mouse reporting.
void take_terminal();
// Everything take_terminal changed, undone.
void give_terminal_back();
// What the terminal shows is unknown from now on: the next present sends all.
void forget_what_is_shown();
// The whole buffer to the terminal; false when it could not all be written.
bool write_to_tty(const std::string& bytes);

// Acts on the signals that arrived since the last call (suspend, continue,
// resize). True when the screen must be presented again.
bool handle_signals();
// While a child has the terminal, Ctrl-Z is the child's business.
void mark_child_has_terminal(bool yes);
// Non-zero: the signal that asked the show to end.
int stop_signal_number();
// Ends the show as that signal would (the terminal went away).
void request_stop(int signo);
// The read end of the pipe that signal handlers write to, to end a poll.
int wake_fd();
void drain_wake_fd();

}  // namespace korvel

// The terminal host's own state and its hold on the controlling terminal.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/frame_schedule.h"
#include "platform/terminal/terminal_host.h"
#include "platform/terminal/terminfo.h"
#include "terminal_codec/input_decoder.h"
#include "terminal_codec/presenter.h"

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
  std::uint32_t epoll_watches = 0;       // watched_files_changes() when the set was made
  bool watched_gave_input = false;       // a watched file put input into the machine
  std::vector<TerminalTap> taps;
  InputDecoder decoder;
  std::vector<InputEvent> events;
  std::string out;
  // The write path (tty_output.cpp).
  std::string pending;               // the rest of a frame the terminal has not taken yet
  bool frame_dropped = false;        // a frame was left out while the terminal was busy
  bool asks_for_answers = true;      // false once the terminal has not answered a request
  bool answers_seen = false;         // it has answered one
  std::int64_t answer_due_us = -1;   // a request is unanswered until then; -1 none is
  std::size_t unanswered_bytes = 0;  // sent since the last request
  std::int64_t asked_at_us = -1;     // when the unanswered request went out
  bool slow_line = false;            // the last answer came late: every frame asks
  int requests_out = 0;              // requests written (or about to be) and not answered
  bool request_unwritten = false;    // the first part of pending ends with one of them
  std::size_t held = 0;  // bytes at the end of pending that go in pieces, each after an answer
  bool framed = false;   // a frame has gone out since the take
  std::int64_t frame_sent_us = -1;  // when the frame going in pieces began to go; -1 none
  LineEstimate line;                // the line's rate, from the answers
  // The screen effect running towards the screen that pc_state() says is due.
  std::int64_t effect_from_us = -1;  // when it was announced; -1 none seen
  std::int64_t effect_span_us = -1;  // how long it may take on the screen; -1 not set yet
  bool effect_stepped = false;       // a frame of it has gone
  bool control_gave_up = false;      // a control write ran out of time since the take
};

TerminalHostState& terminal_host();
// The terminfo entry, the refusal and the glyph set, from the environment
// and the options already in h.
void read_terminal_caps(TerminalHostState& h);
// The depth to draw in: an explicit request wins; otherwise 24-bit when
// COLORTERM says truecolor or 24bit, 256 when TERM mentions 256color, else 16.
// Either text may be null (the variable is not set).
ColorDepth choose_color_depth(ColorDepth requested, const char* colorterm, const char* term);
void reset_terminal_host();

std::int64_t monotonic_now_us();

// Raw mode (keeping the signal keys), alternate screen, mouse reporting.
void take_terminal();
// Everything take_terminal changed, undone.
void give_terminal_back();
// What the terminal shows is unknown from now on: the next present sends all.
void forget_what_is_shown();
// ---- the write path (tty_output.cpp) ----
// A status request goes out with the frame that brings the bytes sent since
// the last one to this many: small frames (a blink phase, a scroll step) go
// out freely, and the terminal never has more than this and one frame to
// take.
inline constexpr std::size_t unasked_byte_limit = 1024;
// An answer later than this means the bytes before it waited on the line
// (a slow link): then every frame asks, so that no more than one frame is
// ever on its way.
inline constexpr std::int64_t slow_answer_us = 20'000;
// A line that takes longer than that for a full repaint (about 6 KB) is
// slow by its rate, whatever the answers to small frames say: frames are
// then timed against it and sent in pieces (frame_schedule.h).
inline constexpr double slow_line_bytes_per_us = 6000.0 / slow_answer_us;
// The longest the terminal's modes and the banner wait for room.
inline constexpr int control_deadline_ms = 500;

// True when a new frame may be sent now: the last one is all written and no
// request is unanswered (an overdue request counts as answered).
bool output_ready(std::int64_t now);
// When the unanswered request falls overdue; -1 when there is none.
std::int64_t output_deadline();
// True when part of a frame waits for the terminal to take it.
bool output_pending();
// True when pieces of a frame wait for the answer to the piece before them.
bool output_held();
// True when the line's rate is known and slow (slow_line_bytes_per_us).
bool line_is_slow();
// True when the frame is kept back for the line: on a slow line, near the
// end of a screen effect that pc_state() says is due (frame_schedule.h).
// At the effect's start next may become the screen it started from, when
// that never reached the terminal.
bool frame_held_back(PcFrame& next, std::int64_t now);
// The terminal answered the request.
void note_answer();
// Sends a frame inside synchronized-update brackets, with a status request
// when one is due; what the terminal does not take now waits in pending.
// False when the terminal cannot be written at all.
bool send_frame(std::string& bytes, std::int64_t now);
// More of the pending frame, without waiting; false on a write error.
bool flush_output();
// The pending frame is given up (with a CAN, should it stop inside a
// sequence).
void drop_output();
// Waits a little for the answer to an unanswered request, so that it never
// reaches whoever has the terminal next (terminal_host.cpp).
void settle_answer();
// A status request on its own, unless one is unanswered.
void send_status_request(std::int64_t now);
// Bytes that must arrive whole (modes, the banner): waits for room at most
// deadline_ms, then gives up. False when not all were written.
bool send_control(const std::string& bytes, int deadline_ms);

// Acts on the signals that arrived since the last call (suspend, continue,
// resize). True when the screen must be presented again.
bool handle_signals();
// While a child has the terminal, Ctrl-Z is the child's business.
void mark_child_has_terminal(bool yes);
// Around a child process that uses the terminal (the command interpreter):
// give the terminal back to the user (cooked mode, main screen, no mouse
// reporting), showing pending_output there first; then take it back and
// repaint.
void hand_terminal_to_child(const char* pending_output);
void take_terminal_from_child();

// Non-zero: the signal that asked the show to end.
int stop_signal_number();
// Ends the show as that signal would (the terminal went away).
void request_stop(int signo);
// The read end of the pipe that signal handlers write to, to end a poll.
int wake_fd();
void drain_wake_fd();

}  // namespace korvel

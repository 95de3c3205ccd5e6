// The terminal's write path. Nothing written to the terminal may make the
// show wait: the terminal is written without blocking, a frame the terminal
// cannot take yet is dropped (the next one sent is the difference from what
// it really shows), and the backlog is bounded by asking the terminal for its
// device attributes: it answers only once it has taken every byte before.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/pc_state.h"
#include "platform/terminal/tty.h"

namespace korvel {

namespace {

constexpr char status_request[] = "\x1b[c";
constexpr char sync_begin[] = "\x1b[?2026h";
constexpr char sync_end[] = "\x1b[?2026l";

// A terminal that has never answered gets this long for its first answer;
// without one it is taken to answer nothing, and only the kernel's buffer
// bounds the backlog.
constexpr std::int64_t first_answer_us = 1'000'000;
// Once a terminal has answered, a late answer means a slow line: the wait
// allows for the bytes in flight at 500 bytes a second, then gives up so
// that a lost answer cannot hold the screen for ever.
constexpr std::int64_t answer_base_us = 5'000'000;
constexpr std::int64_t answer_us_per_byte = 2'000;

enum class Written { all, some, failed };

// Writes what the terminal takes now; done is advanced past it.
Written write_some(int fd, const std::string& bytes, std::size_t& done) {
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      for (const TerminalTap& tap : terminal_host().taps) {
        if (tap.sent != nullptr) tap.sent(bytes.data() + done, static_cast<std::size_t>(n));
      }
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      if (stop_signal_number() != 0) return Written::some;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return Written::some;
    } else {
      return Written::failed;
    }
  }
  return Written::all;
}

void ask_for_answer(TerminalHostState& h, std::string& bytes, std::int64_t now) {
  bytes += status_request;
  h.asked_at_us = now;
  const std::int64_t due =
      now + (h.answers_seen ? answer_base_us +
                                  answer_us_per_byte * static_cast<std::int64_t>(h.unanswered_bytes)
                            : first_answer_us);
  h.answer_due_us = std::max(h.answer_due_us, due);
  line_asked(h.line, now, h.unanswered_bytes + sizeof status_request - 1);
  ++h.requests_out;
  h.unanswered_bytes = 0;
}

// A request that will never be answered (it was dropped unwritten).
void forget_request(TerminalHostState& h) {
  if (h.requests_out > 0) --h.requests_out;
  if (h.requests_out == 0) h.answer_due_us = -1;
  line_forget_requests(h.line);
}

bool answer_owed(TerminalHostState& h, std::int64_t now) {
  if (h.answer_due_us >= 0 && now >= h.answer_due_us) {
    // No answer in time: a terminal that never answered is taken not to.
    h.answer_due_us = -1;
    h.requests_out = 0;
    line_forget_requests(h.line);
    if (!h.answers_seen) h.asks_for_answers = false;
  }
  return h.answer_due_us >= 0;
}

// Two pieces on their way keep the line busy while the answer to the first
// comes back.
constexpr int pieces_on_the_way = 2;

// Writes pending as far as the terminal takes it: first the part that goes
// at once, then, while fewer than two pieces are on their way, the next
// piece of a frame on a slow line, with a request of its own.
Written write_pending(TerminalHostState& h, std::int64_t now) {
  for (;;) {
    std::size_t done = 0;
    std::string free_part = h.pending.substr(0, h.pending.size() - h.held);
    const Written w = write_some(h.tty, free_part, done);
    h.pending.erase(0, done);
    if (w != Written::all) return w;
    h.request_unwritten = false;
    answer_owed(h, now);  // an overdue answer lets the next piece go
    if (h.held == 0 || h.requests_out >= pieces_on_the_way) return Written::all;
    std::size_t cut = piece_end(h.pending, 0, std::max<std::size_t>(piece_bytes(h.line), 1));
    h.held = h.pending.size() - cut;
    std::string piece = h.pending.substr(0, cut);
    h.unanswered_bytes += piece.size();
    if (h.asks_for_answers) {
      ask_for_answer(h, piece, now);
      h.request_unwritten = true;
    }
    h.pending.replace(0, cut, piece);
  }
}

}  // namespace

bool output_ready(std::int64_t now) {
  TerminalHostState& h = terminal_host();
  const bool owed = answer_owed(h, now);
  // The first frame after the take goes at once, whatever the terminal
  // answers; the ones after it wait for its answers.
  return h.pending.empty() && (!owed || !h.framed);
}

std::int64_t output_deadline() { return terminal_host().answer_due_us; }

bool output_pending() {
  const TerminalHostState& h = terminal_host();
  return h.pending.size() > h.held;
}

bool output_held() { return terminal_host().held > 0; }

bool line_is_slow() {
  const TerminalHostState& h = terminal_host();
  return h.asks_for_answers && h.line.bytes_per_us > 0.0 &&
         h.line.bytes_per_us < slow_line_bytes_per_us;
}

void note_answer() {
  TerminalHostState& h = terminal_host();
  const std::int64_t now = monotonic_now_us();
  const bool first_answer = !h.answers_seen;
  h.answers_seen = true;
  line_answered(h.line, now);
  if (h.requests_out > 0) --h.requests_out;
  if (h.requests_out > 0 && first_answer) {
    // The first frame asked before the terminal was known to answer: now
    // that it does, the frame is given the time its bytes need on a slow line.
    std::size_t bytes = 0;
    for (int k = 0; k < h.line.asking; ++k) bytes += h.line.asked[k].bytes;
    h.answer_due_us =
        std::max(h.answer_due_us,
                 now + answer_base_us + answer_us_per_byte * static_cast<std::int64_t>(bytes));
  }
  if (h.requests_out > 0) return;
  h.answer_due_us = -1;
  // A frame in pieces is judged whole, once its last piece is in: that
  // piece may be small enough to come back promptly even on a slow line.
  if (h.held > 0) return;
  const std::int64_t asked = h.frame_sent_us >= 0 ? h.frame_sent_us : h.asked_at_us;
  if (asked >= 0) h.slow_line = now - asked > slow_answer_us;
  h.asked_at_us = -1;
  h.frame_sent_us = -1;
}

// On a slow line whose rate is known a frame longer than a piece goes in
// pieces: the first now, each of the others once the one before has been
// answered.
bool send_frame(std::string& bytes, std::int64_t now) {
  TerminalHostState& h = terminal_host();
  if (bytes.rfind(sync_begin, 0) != 0) {
    bytes.insert(0, sync_begin);
    bytes += sync_end;
  }
  h.framed = true;
  const std::size_t piece = line_is_slow() ? piece_bytes(h.line) : 0;
  if (piece > 0 && bytes.size() > piece + piece / 2) {
    h.pending = bytes;
    h.held = bytes.size();
    h.frame_sent_us = now;
    const Written w = write_pending(h, now);
    if (w == Written::failed) {
      h.pending.clear();
      h.held = 0;
    }
    return w != Written::failed;
  }
  h.unanswered_bytes += bytes.size();
  const std::size_t limit = h.slow_line || line_is_slow() ? 1 : unasked_byte_limit;
  const bool asks = h.asks_for_answers && h.unanswered_bytes >= limit;
  if (asks) ask_for_answer(h, bytes, now);
  std::size_t done = 0;
  const Written w = write_some(h.tty, bytes, done);
  if (w == Written::some) {
    h.pending.assign(bytes, done);
    h.request_unwritten = asks;
  }
  return w != Written::failed;
}

bool flush_output() {
  TerminalHostState& h = terminal_host();
  if (h.pending.empty()) return true;
  const Written w = write_pending(h, monotonic_now_us());
  if (w == Written::failed) {
    h.pending.clear();
    h.held = 0;
  }
  return w != Written::failed;
}

void drop_output() {
  TerminalHostState& h = terminal_host();
  // CAN ends an escape sequence that was cut off, so what follows is read
  // afresh. A request in the part not written goes with it.
  if (h.request_unwritten) forget_request(h);
  h.request_unwritten = false;
  h.held = 0;
  h.frame_sent_us = -1;
  if (!h.pending.empty()) h.pending = "\x18";
  flush_output();
  h.pending.clear();
}

bool frame_held_back(PcFrame& next, std::int64_t now) {
  TerminalHostState& h = terminal_host();
  const PcState& s = pc_state();
  if (s.due_at_us < 0 || now >= s.due_at_us || !h.view.known || !line_is_slow()) return false;
  static std::string out;
  if (s.due_from_us != h.effect_from_us) {
    h.effect_from_us = s.due_from_us;
    h.effect_span_us = -1;
    h.effect_stepped = false;
    // The screen the effect started from (a slide's page) never reached
    // the terminal, the line being busy while it stood: when the line can
    // show it at once it goes first, so that no page passes unseen.
    if (!h.last_frame_valid || h.last_frame.screen.cells != s.due_start) {
      static PcFrame start;
      static TerminalView view;
      start = next;
      start.screen.cells = s.due_start;
      view = h.view;
      new_frame(view, start, h.caps, out);
      if (out.size() <= piece_bytes(h.line)) {
        next = start;
        return false;
      }
    }
  }
  // The sizes of this frame and of the final difference before and after
  // it, as the presenter would send them.
  static PcFrame final_frame;
  static TerminalView view;
  final_frame = next;
  final_frame.bells = 0;
  final_frame.screen.cells = s.due_screen;
  view = h.view;
  new_frame(view, final_frame, h.caps, out);
  FrameChoice c;
  c.final_now = out.size();
  view = h.view;
  new_frame(view, next, h.caps, out);
  c.frame = out.size() + sizeof sync_begin + sizeof sync_end + sizeof status_request - 3;
  new_frame(view, final_frame, h.caps, out);
  c.final_after = out.size();
  c.bytes_per_us = h.line.bytes_per_us;
  c.now_us = c.free_us = now;
  c.due_us = s.due_at_us;
  // The effect may take its waits on the screen, or one repaint's transfer
  // when that is longer.
  if (h.effect_span_us < 0) {
    h.effect_span_us =
        std::max(s.due_at_us - s.due_from_us,
                 static_cast<std::int64_t>(static_cast<double>(c.final_now) / c.bytes_per_us));
  }
  c.span_us = h.effect_span_us;
  c.first = !h.effect_stepped;
  if (!frame_goes(c)) return true;
  h.effect_stepped = true;
  return false;
}

void send_status_request(std::int64_t now) {
  TerminalHostState& h = terminal_host();
  if (!h.asks_for_answers || h.answer_due_us >= 0) return;
  std::string bytes;
  ask_for_answer(h, bytes, now);
  send_control(bytes, control_deadline_ms);
}

// Once the terminal has let one deadline pass, the rest of the way out does
// not wait on it again.
bool send_control(const std::string& bytes, int deadline_ms) {
  TerminalHostState& h = terminal_host();
  if (h.tty < 0) return false;
  if (h.control_gave_up) deadline_ms = 0;
  const std::int64_t give_up = monotonic_now_us() + std::int64_t{deadline_ms} * 1000;
  std::size_t done = 0;
  for (;;) {
    const Written w = write_some(h.tty, bytes, done);
    if (w != Written::some) return w == Written::all;
    const std::int64_t left_us = give_up - monotonic_now_us();
    if (left_us <= 0) {
      h.control_gave_up = true;
      return false;
    }
    pollfd p{h.tty, POLLOUT, 0};
    poll(&p, 1, static_cast<int>(std::min<std::int64_t>((left_us + 999) / 1000, 50)));
  }
}

}  // namespace korvel

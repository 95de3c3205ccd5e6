// The terminal's write path. Nothing written to the terminal may make the
// show wait: the terminal is written without blocking, a frame the terminal
// cannot take yet is dropped (the next one sent is the difference from what
// it really shows), and the backlog is bounded by asking the terminal for its
// device attributes: it answers only once it has taken every byte before.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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
  h.answer_due_us =
      now + (h.answers_seen ? answer_base_us +
                                  answer_us_per_byte * static_cast<std::int64_t>(h.unanswered_bytes)
                            : first_answer_us);
  h.unanswered_bytes = 0;
}

}  // namespace

bool output_ready(std::int64_t now) {
  TerminalHostState& h = terminal_host();
  if (h.answer_due_us >= 0 && now >= h.answer_due_us) {
    // No answer in time: a terminal that never answered is taken not to.
    h.answer_due_us = -1;
    if (!h.answers_seen) h.asks_for_answers = false;
  }
  return h.pending.empty() && h.answer_due_us < 0;
}

std::int64_t output_deadline() { return terminal_host().answer_due_us; }

bool output_pending() { return !terminal_host().pending.empty(); }

void note_answer() {
  TerminalHostState& h = terminal_host();
  h.answers_seen = true;
  h.answer_due_us = -1;
  if (h.asked_at_us >= 0) h.slow_line = monotonic_now_us() - h.asked_at_us > slow_answer_us;
  h.asked_at_us = -1;
}

bool send_frame(std::string& bytes, std::int64_t now) {
  TerminalHostState& h = terminal_host();
  if (bytes.rfind(sync_begin, 0) != 0) {
    bytes.insert(0, sync_begin);
    bytes += sync_end;
  }
  h.unanswered_bytes += bytes.size();
  const std::size_t limit = h.slow_line ? 1 : unasked_byte_limit;
  if (h.asks_for_answers && h.unanswered_bytes >= limit) ask_for_answer(h, bytes, now);
  std::size_t done = 0;
  const Written w = write_some(h.tty, bytes, done);
  if (w == Written::some) h.pending.assign(bytes, done);
  return w != Written::failed;
}

bool flush_output() {
  TerminalHostState& h = terminal_host();
  if (h.pending.empty()) return true;
  std::size_t done = 0;
  const Written w = write_some(h.tty, h.pending, done);
  h.pending.erase(0, done);
  if (w == Written::failed) h.pending.clear();
  return w != Written::failed;
}

void drop_output() {
  TerminalHostState& h = terminal_host();
  // CAN ends an escape sequence that was cut off, so what follows is read
  // afresh.
  // An unanswered request stands at the end of the pending frame, so it
  // goes with it.
  if (!h.pending.empty()) {
    h.pending = "\x18";
    h.answer_due_us = -1;
  }
  flush_output();
  h.pending.clear();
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

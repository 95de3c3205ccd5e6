// The host functions for a real terminal: presenting screen memory through
// the presenter, input through the decoder, time from the POSIX clocks.
#include <poll.h>
#ifdef __linux__
#include <sys/epoll.h>
#endif
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/host.h"
#include "platform/pc_state.h"
#include "platform/terminal/tty.h"
#include "platform/watched_files.h"
#include "terminal_codec/size_notice.h"

namespace korvel {
namespace {

constexpr std::int64_t us_per_day = 86'400'000'000;

bool blink_phase_on(std::int64_t now_us) { return (now_us / blink_phase_us) % 2 == 0; }

std::int64_t next_blink_change(std::int64_t now_us) {
  return (now_us / blink_phase_us + 1) * blink_phase_us;
}

// A terminal too small for the screen gets a notice on its top row; the
// show's own screen memory stays as the show wrote it.
void frame_from_state(const PcState& s, std::int64_t now_us, PcFrame& f) {
  f.screen.cells = s.screen.cells;
  overlay_size_notice(f.screen, terminal_host().caps.columns, terminal_host().caps.rows);
  f.cursor_column = s.console.cursor_column;
  f.cursor_row = s.console.cursor_row;
  f.cursor_visible = s.console.cursor_visible;
  f.screen.blink_mode = s.screen.blink_mode == 0 ? 0 : 1;
  // In bright-background mode the phase changes nothing, so it is left out
  // of the comparison with the last frame.
  f.blink_on = f.screen.blink_mode == 0 || blink_phase_on(now_us);
  f.bells = s.bells_pending;
}

// While the terminal is still busy with earlier frames the screen is not
// framed at all: the newest screen goes out once it is ready, as the
// difference from what the terminal shows by then.
void present_now(const PcState& s) {
  TerminalHostState& h = terminal_host();
  static PcFrame next;
  const std::int64_t now = monotonic_now_us();
  frame_from_state(s, now, next);
  // Without blinking glyphs the phase shows nowhere: an idle screen must not
  // be framed again at every phase.
  if (h.last_frame_valid && !h.blinking &&
      std::memcmp(next.screen.cells.data(), h.last_frame.screen.cells.data(), screen_bytes) == 0) {
    next.blink_on = h.last_frame.blink_on;
  }
  if (h.last_frame_valid && next == h.last_frame) return;
  if (!output_ready(now) || frame_held_back(next, now)) {
    h.frame_dropped = true;
    return;
  }
  h.frame_dropped = false;
  pc_state().bells_pending = 0;
  new_frame(h.view, next, h.caps, h.out);
  next.bells = 0;
  if (!h.out.empty() && !send_frame(h.out, now)) {
    // Part of the frame may be on the terminal: know nothing, send all next time.
    forget_what_is_shown();
    return;
  }
  h.last_frame = next;
  h.last_frame_valid = true;
  h.blinking = frame_blinks(next);
}

bool may_show(const PcState& s) {
  const TerminalHostState& h = terminal_host();
  return h.tty >= 0 && s.show_started && !s.released && !h.handed_over;
}

void repaint_if(bool needed) {
  if (needed && terminal_host().taken) present_now(pc_state());
}

void push_events(const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputKind::key:
        keyboard_push_key(e.key);
        break;
      case InputKind::motion:
        mouse_add_motion(e.dx, e.dy);
        break;
      case InputKind::press:
        mouse_add_press(e.button);
        break;
      case InputKind::answer:
        note_answer();
        break;
    }
  }
}

// The looks at the input that follow a wait within this time trust what the
// wait found: a byte that comes meanwhile ends the next wait at once, so it
// is not late, and an idle pass makes no read calls at all.
constexpr std::int64_t fresh_look_us = 1000;

// Decodes whatever the terminal has sent; true when it gave any event. One
// clock reading serves the whole look: the reads take microseconds, far
// below the Esc wait, and an earlier mark of the empty read only makes the
// next look come sooner.
bool take_input(std::int64_t now) {
  TerminalHostState& h = terminal_host();
  h.events.clear();
  if (h.found_empty_us < 0 || now - h.found_empty_us >= fresh_look_us) {
    std::uint8_t buffer[512];
    ssize_t n = 0;
    while ((n = read(h.tty, buffer, sizeof buffer)) > 0) {
      decode_input(h.decoder, buffer, static_cast<std::size_t>(n), now, h.events);
    }
    h.found_empty_us = now;
  }
  decode_idle(h.decoder, now, escape_timeout_us, h.events);
  push_events(h.events);
  return std::any_of(h.events.begin(), h.events.end(),
                     [](const InputEvent& e) { return e.kind != InputKind::answer; });
}

// When the wait must end to change the blink phase or to end an Esc.
std::int64_t wake_up_time(std::int64_t now, std::int64_t deadline) {
  const TerminalHostState& h = terminal_host();
  std::int64_t wake = deadline;
  if (h.taken && h.blinking) wake = std::min(wake, next_blink_change(now));
  std::int64_t esc = h.taken ? decoder_deadline(h.decoder, escape_timeout_us) : -1;
  if (esc >= 0) wake = std::min(wake, esc);
  // An overdue answer lets the newest screen out.
  if (h.taken && (h.frame_dropped || output_held()) && output_deadline() >= 0)
    wake = std::min(wake, output_deadline());
  return wake;
}

int timeout_ms(std::int64_t now, std::int64_t wake) {
  return static_cast<int>(std::clamp<std::int64_t>((wake - now + 999) / 1000, 0, 60'000));
}

// A watched file that has something for its owner: its function takes it.
void serve_watched(int fd) {
  if (serve_watched_file(fd)) terminal_host().watched_gave_input = true;
}

// True once after a watched file put input into the machine.
bool watched_files_gave_input() {
  bool& gave = terminal_host().watched_gave_input;
  const bool was = gave;
  gave = false;
  return was;
}

#ifdef __linux__
// While the show has the terminal, an epoll set watches it, the signal pipe
// and the watched files: each wait then costs the kernel far less than a
// poll, which looks at every file again every time, and an idle show waits
// 18 times a second. The set is made again whenever the watched files
// change.
int input_epoll() {
  TerminalHostState& h = terminal_host();
  if (h.epoll_fd >= 0 && h.epoll_watches == watched_files_changes()) return h.epoll_fd;
  if (h.epoll_fd == -2) return h.epoll_fd;
  if (h.epoll_fd >= 0) close(h.epoll_fd);
  h.epoll_fd = epoll_create1(EPOLL_CLOEXEC);
  // Without a set, poll for good rather than try to make one at every wait.
  if (h.epoll_fd < 0) return h.epoll_fd = -2;
  h.epoll_watches = watched_files_changes();
  std::vector<int> fds = {wake_fd(), h.tty};
  for (const WatchedFile& f : watched_files()) fds.push_back(f.fd);
  for (int fd : fds) {
    if (fd < 0) continue;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    if (epoll_ctl(h.epoll_fd, EPOLL_CTL_ADD, fd, &event) != 0) {
      close(h.epoll_fd);
      return h.epoll_fd = -2;
    }
  }
  return h.epoll_fd;
}

// Returns the number of ready files, -1 when epoll cannot be used.
int wait_with_epoll(int timeout, bool& wake_ready, bool& hung_up) {
  const int epoll = input_epoll();
  if (epoll < 0) return -1;
  epoll_event events[8];
  const int ready = epoll_wait(epoll, events, 8, timeout);
  for (int k = 0; k < ready; ++k) {
    const int fd = events[k].data.fd;
    if (fd == wake_fd()) {
      wake_ready = true;
    } else if (fd == terminal_host().tty) {
      if (events[k].events & (EPOLLHUP | EPOLLERR)) hung_up = true;
    } else {
      serve_watched(fd);
    }
  }
  return std::max(ready, 0);
}
#else
int wait_with_epoll(int, bool&, bool&) { return -1; }
#endif

// Also wakes when the terminal can take more of a pending frame.
int wait_with_poll(bool taken, int timeout, bool& wake_ready, bool& hung_up) {
  const short tty_events = output_pending() ? POLLIN | POLLOUT : POLLIN;
  std::vector<pollfd> fds = {{wake_fd(), POLLIN, 0}};
  if (taken) {
    fds.push_back({terminal_host().tty, tty_events, 0});
    for (const WatchedFile& f : watched_files()) fds.push_back({f.fd, POLLIN, 0});
  }
  const int ready = poll(fds.data(), static_cast<nfds_t>(fds.size()), timeout);
  wake_ready = (fds[0].revents & POLLIN) != 0;
  hung_up = taken && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  for (std::size_t k = 2; k < fds.size(); ++k) {
    if (fds[k].revents != 0) serve_watched(fds[k].fd);
  }
  return std::max(ready, 0);
}

void wait_for_input(std::int64_t now, std::int64_t wake) {
  const TerminalHostState& h = terminal_host();
  const int timeout = timeout_ms(now, wake);
  bool wake_ready = false, hung_up = false;
  int ready = h.taken && !output_pending() ? wait_with_epoll(timeout, wake_ready, hung_up) : -1;
  if (ready < 0) ready = wait_with_poll(h.taken, timeout, wake_ready, hung_up);
  terminal_host().found_empty_us = ready == 0 && h.taken ? monotonic_now_us() : -1;
  if (wake_ready) drain_wake_fd();
  // A terminal that hung up stays readable for ever: end the show rather
  // than spin on it.
  if (hung_up) request_stop(SIGHUP);
}

// After a wait: more of a pending frame, and the newest screen once the
// terminal is ready for it.
void service_output() {
  TerminalHostState& h = terminal_host();
  if (!h.taken) return;
  if (!flush_output()) forget_what_is_shown();
  if (h.frame_dropped && output_ready(monotonic_now_us()) && may_show(pc_state())) {
    present_now(pc_state());
  }
}

// While the terminal owes an answer or has a frame to take, a sleep watches
// it, so the newest screen goes out as soon as it may.
bool output_busy() { return output_pending() || output_deadline() >= 0; }

void sleep_watching_output(std::int64_t now, std::int64_t until) {
  wait_for_input(now, until);
  take_input(monotonic_now_us());
  service_output();
}

void keep_blinking(std::int64_t before) {
  TerminalHostState& h = terminal_host();
  if (h.taken && h.blinking && blink_phase_on(before) != blink_phase_on(monotonic_now_us())) {
    present_now(pc_state());
  }
}

}  // namespace

void settle_answer() {
  TerminalHostState& h = terminal_host();
  const std::int64_t give_up = monotonic_now_us() + std::int64_t{control_deadline_ms} * 1000;
  while (h.answer_due_us >= 0) {
    const std::int64_t now = monotonic_now_us();
    if (now >= give_up || h.control_gave_up || !flush_output()) break;
    pollfd p{h.tty, POLLIN, 0};
    poll(&p, 1, static_cast<int>(std::min<std::int64_t>((give_up - now + 999) / 1000, 50)));
    h.found_empty_us = -1;
    take_input(monotonic_now_us());
  }
  h.answer_due_us = -1;
}

// The local time is worked out once a minute: the viewer reads the clock
// several times on every pass, and the time zone cannot change the time of
// day within a minute of the clock.
std::int64_t host_time_of_day_us() {
  TerminalHostState& h = terminal_host();
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const std::int64_t minute_start = ts.tv_sec - ts.tv_sec % 60;
  if (minute_start != h.clock_minute_start) {
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    const std::int64_t seconds =
        local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
    h.clock_minute_start = minute_start;
    h.minute_start_of_day = seconds - (ts.tv_sec - minute_start);
  }
  const std::int64_t seconds = h.minute_start_of_day + (ts.tv_sec - minute_start);
  return std::clamp<std::int64_t>(seconds * 1'000'000 + ts.tv_nsec / 1000, 0, us_per_day - 1);
}

std::int64_t host_monotonic_us() { return monotonic_now_us(); }

// Long sleeps wake at each blink phase, so bit-7 glyphs keep blinking.
void host_sleep_until(std::int64_t monotonic_deadline_us) {
  for (;;) {
    repaint_if(handle_signals());
    std::int64_t now = monotonic_now_us();
    if (now >= monotonic_deadline_us || stop_signal_number() != 0) return;
    std::int64_t until = monotonic_deadline_us;
    if (terminal_host().taken && terminal_host().blinking) {
      until = std::min(until, next_blink_change(now));
    }
    if (terminal_host().taken && output_busy()) {
      sleep_watching_output(now, wake_up_time(now, until));
    } else {
      timespec ts{static_cast<time_t>(until / 1'000'000),
                  static_cast<long>(until % 1'000'000 * 1000)};
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
      terminal_host().found_empty_us = -1;
    }
    keep_blinking(now);
  }
}

void host_present(const PcState& state) {
  handle_signals();  // what it asks to repaint is presented just below
  if (!may_show(state)) return;
  if (!terminal_host().taken) take_terminal();
  present_now(state);
  for (const TerminalTap& tap : terminal_host().taps) {
    if (tap.presented != nullptr) tap.presented(state);
  }
}

void host_pump_input(std::int64_t max_wait_us) {
  repaint_if(handle_signals());
  if (max_wait_us > 0) {
    for (const TerminalTap& tap : terminal_host().taps) {
      if (tap.waiting != nullptr) tap.waiting(pc_state());
    }
  }
  const std::int64_t deadline = monotonic_now_us() + std::max<std::int64_t>(max_wait_us, 0);
  for (;;) {
    const std::int64_t now = monotonic_now_us();
    if (terminal_host().taken && (take_input(now) || watched_files_gave_input())) return;
    service_output();
    if (now >= deadline || stop_signal_number() != 0) return;
    wait_for_input(now, wake_up_time(now, deadline));
    repaint_if(handle_signals());
    keep_blinking(now);
  }
}

void hand_terminal_to_child(const char* pending_output) {
  handle_signals();
  TerminalHostState& h = terminal_host();
  give_terminal_back();
  h.handed_over = true;
  mark_child_has_terminal(true);
  if (h.tty >= 0 && pending_output != nullptr && pending_output[0] != 0) {
    encode_console_text(pending_output, std::strlen(pending_output), 0x07, false, h.depth, h.out,
                        h.caps.glyphs);
    send_control(h.out, control_deadline_ms);
  }
}

void take_terminal_from_child() {
  TerminalHostState& h = terminal_host();
  h.handed_over = false;
  mark_child_has_terminal(false);
  const PcState& s = pc_state();
  if (!may_show(s)) return;
  take_terminal();
  present_now(s);
}

void host_console_echo(const char* bytes, std::size_t count, std::uint8_t attribute) {
  TerminalHostState& h = terminal_host();
  if (h.tty < 0 || h.taken) return;
  encode_console_text(bytes, count, attribute, true, h.depth, h.out, h.caps.glyphs);
  send_control(h.out, control_deadline_ms);
}

void host_release() {
  handle_signals();
  give_terminal_back();
  for (const TerminalTap& tap : terminal_host().taps) {
    if (tap.released != nullptr) tap.released();
  }
}

void host_standard_output(const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t n = write(STDOUT_FILENO, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

void host_reset() {
  host_printer_close();
  reset_terminal_host();
}

// A terminal whose other side has gone polls as hung up; a character device
// only, since a pipe whose writer has closed polls the same way and has
// merely ended.
bool host_input_hung_up(int fd) {
  struct stat file {};
  if (fstat(fd, &file) != 0 || !S_ISCHR(file.st_mode)) return false;
  pollfd watch{fd, POLLIN, 0};
  return poll(&watch, 1, 0) == 1 && (watch.revents & POLLHUP) != 0;
}

int host_stop_status() {
  int signo = stop_signal_number();
  return signo != 0 ? 128 + signo : 0;
}

}  // namespace korvel

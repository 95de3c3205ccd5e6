// The host functions for a real terminal: presenting screen memory through
// the presenter, input through the decoder, time from the POSIX clocks.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/host.h"
#include "platform/pc_state.h"
#include "platform/terminal/tty.h"

namespace korvel {
namespace {

constexpr std::int64_t us_per_day = 86'400'000'000;

bool blink_phase_on(std::int64_t now_us) { return (now_us / blink_phase_us) % 2 == 0; }

std::int64_t next_blink_change(std::int64_t now_us) {
  return (now_us / blink_phase_us + 1) * blink_phase_us;
}

void frame_from_state(const PcState& s, std::int64_t now_us, PcFrame& f) {
  std::memcpy(f.screen, s.screen, sizeof f.screen);
  f.cursor_column = s.console.cursor_column;
  f.cursor_row = s.console.cursor_row;
  f.cursor_visible = s.console.cursor_visible;
  f.blink_mode = s.blink_mode == 0 ? 0 : 1;
  // In bright-background mode the phase changes nothing, so it is left out
  // of the comparison with the last frame.
  f.blink_on = f.blink_mode == 0 || blink_phase_on(now_us);
  f.bells = s.bells_pending;
}

void present_now(const PcState& s) {
  TerminalHostState& h = terminal_host();
  static PcFrame next;
  frame_from_state(s, monotonic_now_us(), next);
  pc_state().bells_pending = 0;
  if (h.last_frame_valid && next == h.last_frame) return;
  new_frame(h.view, next, h.caps, h.out);
  next.bells = 0;
  if (!h.out.empty() && !write_to_tty(h.out)) {
    // Part of the frame may be on the terminal: know nothing, send all next time.
    h.view = TerminalView{};
    h.last_frame_valid = false;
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
    }
  }
}

// Decodes whatever the terminal has sent; true when it gave any event.
bool take_input() {
  TerminalHostState& h = terminal_host();
  h.events.clear();
  std::uint8_t buffer[512];
  ssize_t n = 0;
  while ((n = read(h.tty, buffer, sizeof buffer)) > 0) {
    decode_input(h.decoder, buffer, static_cast<std::size_t>(n), monotonic_now_us(), h.events);
  }
  decode_idle(h.decoder, monotonic_now_us(), escape_timeout_us, h.events);
  push_events(h.events);
  return !h.events.empty();
}

// When the wait must end to change the blink phase or to end an Esc.
std::int64_t wake_up_time(std::int64_t now, std::int64_t deadline) {
  const TerminalHostState& h = terminal_host();
  std::int64_t wake = deadline;
  if (h.taken && h.blinking) wake = std::min(wake, next_blink_change(now));
  std::int64_t esc = h.taken ? decoder_deadline(h.decoder, escape_timeout_us) : -1;
  if (esc >= 0) wake = std::min(wake, esc);
  return wake;
}

void wait_for_input(std::int64_t now, std::int64_t wake) {
  const TerminalHostState& h = terminal_host();
  pollfd fds[2] = {{wake_fd(), POLLIN, 0}, {h.tty, POLLIN, 0}};
  int count = h.taken ? 2 : 1;
  auto timeout_ms = static_cast<int>(std::min<std::int64_t>((wake - now + 999) / 1000, 60'000));
  poll(fds, static_cast<nfds_t>(count), std::max(timeout_ms, 0));
  if (fds[0].revents & POLLIN) drain_wake_fd();
  // A terminal that hung up stays readable for ever: end the show rather
  // than spin on it.
  if (count == 2 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) request_stop(SIGHUP);
}

void keep_blinking(std::int64_t before) {
  TerminalHostState& h = terminal_host();
  if (h.taken && h.blinking && blink_phase_on(before) != blink_phase_on(monotonic_now_us())) {
    present_now(pc_state());
  }
}

}  // namespace

std::int64_t host_time_of_day_us() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  std::int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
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
    timespec ts{static_cast<time_t>(until / 1'000'000),
                static_cast<long>(until % 1'000'000 * 1000)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
    keep_blinking(now);
  }
}

void host_present(const PcState& state) {
  handle_signals();  // what it asks to repaint is presented just below
  if (!may_show(state)) return;
  if (!terminal_host().taken) take_terminal();
  present_now(state);
}

void host_pump_input(std::int64_t max_wait_us) {
  repaint_if(handle_signals());
  const std::int64_t deadline = monotonic_now_us() + std::max<std::int64_t>(max_wait_us, 0);
  for (;;) {
    if (terminal_host().taken && take_input()) return;
    std::int64_t now = monotonic_now_us();
    if (now >= deadline || stop_signal_number() != 0) return;
    wait_for_input(now, wake_up_time(now, deadline));
    repaint_if(handle_signals());
    keep_blinking(now);
  }
}

void host_hand_over(const char* pending_output) {
  handle_signals();
  TerminalHostState& h = terminal_host();
  give_terminal_back();
  h.handed_over = true;
  mark_child_has_terminal(true);
  if (h.tty >= 0 && pending_output != nullptr && pending_output[0] != 0) {
    encode_console_text(pending_output, std::strlen(pending_output), 0x07, false, h.depth, h.out);
    write_to_tty(h.out);
  }
}

void host_take_back() {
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
  encode_console_text(bytes, count, attribute, true, h.depth, h.out);
  write_to_tty(h.out);
}

void host_release() {
  handle_signals();
  give_terminal_back();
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

int host_stop_status() {
  int signo = stop_signal_number();
  return signo != 0 ? 128 + signo : 0;
}

}  // namespace korvel

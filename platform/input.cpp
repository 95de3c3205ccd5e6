// Keyboard, mouse driver and clocks, as the PC's services behave, over the
// host's input and time.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "platform/host.h"
#include "platform/pc.h"
#include "platform/pc_state.h"

namespace korvel {

namespace {

constexpr std::int64_t us_per_day = 86'400'000'000;

// A run of delays keeps its pace only while the time lost between them stays
// this small; after a longer hold-up the next delay counts from now.
constexpr std::int64_t pace_slack_us = 20'000;

std::int64_t tick_at(std::int64_t time_of_day_us) {
  return time_of_day_us * ticks_per_day / us_per_day;
}

// The first microsecond of the day at which the tick clock reads `tick`.
std::int64_t tick_start_us(std::int64_t tick) {
  return (tick * us_per_day + ticks_per_day - 1) / ticks_per_day;
}

// Microseconds from the time of day until the tick clock next moves on.
std::int64_t until_next_tick(std::int64_t time_of_day_us) {
  const std::int64_t next_us = tick_start_us(tick_at(time_of_day_us) + 1);
  return std::max<std::int64_t>(next_us - time_of_day_us, 1);
}

void pump_without_waiting() {
  pc_state().delay_pace_us = -1;
  host_pump_input(0);
}

std::uint8_t keyboard_pop() {
  KeyboardState& k = pc_state().keyboard;
  const std::uint8_t byte = k.bytes[k.head];
  k.head = (k.head + 1) % keyboard_queue_size;
  --k.count;
  return byte;
}

std::int16_t clamp16(std::int32_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, -32768, 32767));
}

}  // namespace

std::int64_t idle_wait_us(std::int64_t time_of_day_us, std::int64_t tick) {
  const std::int64_t next_tick = until_next_tick(time_of_day_us);
  const std::int64_t now_tick = tick_at(time_of_day_us);
  std::int64_t due_tick = std::min<std::int64_t>(tick, ticks_per_day);
  if (tick == idle_for_input)
    due_tick = ticks_per_day;
  else if (tick <= now_tick || tick - now_tick > max_idle_ticks)
    return next_tick;
  return std::max(next_tick, tick_start_us(due_tick) - time_of_day_us);
}

void idle_until_tick(TickCount tick) { pc_state().idle_tick = tick; }
void idle_until_input() { pc_state().idle_tick = idle_for_input; }

// Waiting up to the next tick lets a host sleep instead of spinning: the
// callers poll against the tick clock, which cannot change before then. When
// the caller said nothing is due for longer, the host sleeps that long.
int key_waiting() {
  PcState& s = pc_state();
  host_present(s);
  pump_without_waiting();
  const std::int64_t idle_tick = s.idle_tick;
  s.idle_tick = -1;
  if (s.keyboard.count > 0) return 1;
  const std::int64_t now = host_time_of_day_us();
  host_pump_input(idle_tick == -1 ? until_next_tick(now) : idle_wait_us(now, idle_tick));
  return s.keyboard.count > 0 ? 1 : 0;
}

// With a stop requested and nothing typed it gives 0 rather than wait for a
// key that may never come.
std::uint8_t read_key() {
  while (key_waiting() == 0) {
    if (stop_requested() != 0) return 0;
  }
  return keyboard_pop();
}

TickCount read_ticks() { return static_cast<TickCount>(tick_at(host_time_of_day_us())); }

// Present before sleeping, so every step of an effect is seen. A stop under
// way makes the rest of an effect finish at once.
void delay_ms(std::uint16_t milliseconds) {
  PcState& s = pc_state();
  host_present(s);
  if (stop_requested() != 0) return;
  const std::int64_t now = host_monotonic_us();
  std::int64_t start = now;
  if (s.delay_pace_us >= 0 && now >= s.delay_pace_us && now - s.delay_pace_us <= pace_slack_us) {
    start = s.delay_pace_us;
  }
  const std::int64_t deadline = start + std::int64_t{milliseconds} * 1000;
  host_sleep_until(deadline);
  s.delay_pace_us = deadline;
}

void screen_due(const std::uint8_t* image, std::uint32_t milliseconds) {
  PcState& s = pc_state();
  std::memcpy(s.due_screen.data(), image, s.due_screen.size());
  s.due_start = s.screen.cells;
  s.due_from_us = host_monotonic_us();
  s.due_at_us = s.due_from_us + std::int64_t{milliseconds} * 1000;
}

std::uint16_t mouse_reset() {
  MouseState& m = pc_state().mouse;
  const bool installed = m.installed;
  m = MouseState{};
  m.installed = installed;
  return installed ? 0xFFFF : 0;
}

void mouse_hide_pointer() { pc_state().mouse.pointer_hidden = true; }

void mouse_set_position(int x, int y) {
  pc_state().mouse.position_x = x;
  pc_state().mouse.position_y = y;
}

void mouse_set_ratio(int horizontal, int vertical) {
  pc_state().mouse.ratio_horizontal = horizontal;
  pc_state().mouse.ratio_vertical = vertical;
}

MouseMotion mouse_read_motion() {
  pump_without_waiting();
  MouseState& m = pc_state().mouse;
  const MouseMotion motion{clamp16(m.motion_x), clamp16(m.motion_y)};
  m.motion_x = 0;
  m.motion_y = 0;
  return motion;
}

std::uint16_t mouse_button_presses(int button) {
  if (button < 0 || button > 2) return 0;
  pump_without_waiting();
  std::uint16_t& count = pc_state().mouse.presses[button];
  const std::uint16_t presses = count;
  count = 0;
  return presses;
}

std::uint32_t time_of_day_seconds() {
  return static_cast<std::uint32_t>(host_time_of_day_us() / 1'000'000);
}

int stop_requested() { return host_stop_status(); }

int input_hang_up_status(int fd) {
  if (const int stop = stop_requested(); stop != 0) return stop;
  return host_input_hung_up(fd) ? 128 + SIGHUP : 0;  // as SIGHUP would end the show
}

}  // namespace korvel

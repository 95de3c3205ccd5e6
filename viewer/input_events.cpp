#include "viewer/input_events.h"

#include "platform/key_codes.h"
#include "viewer/viewer_state.h"

namespace korvel {

namespace {

// The left, right and middle buttons, in the order they are queried.
constexpr KeyCode button_codes[3] = {keys::f5, keys::f6, keys::page_down};

// Each query resets its count, so a button left unqueried because an earlier
// check yielded a code keeps its presses for a later poll.
KeyCode poll_mouse() {
  const MouseMotion motion = mouse_read_motion();
  if (motion.vertical > 1) return keys::down;
  if (motion.vertical < -1) return keys::up;
  for (int button = 0; button < 3; ++button) {
    if (mouse_button_presses(button) != 0) return button_codes[button];
  }
  return keys::none;
}

KeyCode read_keyboard() {
  const std::uint8_t byte = read_key();
  if (byte != 0) return byte;
  return keys::extended(read_key());
}

}  // namespace

KeyCode poll_input() {
  if (viewer_state.mouse_present != 0) {
    const KeyCode code = poll_mouse();
    if (code != keys::none) return code;
  }
  if (key_waiting() == 0) return keys::none;
  return read_keyboard();
}

// Input is looked at before the clock, so even a wait that is already over
// polls once. The count restarts from the first reading after midnight.
KeyCode wait_input(std::int32_t timeout) {
  TickCount start = read_ticks();
  for (;;) {
    if (timeout >= 0) idle_until_tick(start + static_cast<TickCount>(timeout) + 1);
    const KeyCode code = poll_input();
    if (code != keys::none) return code;
    if (stop_requested() != 0) return keys::none;
    const TickCount now = read_ticks();
    if (now < start) start = now;
    if (static_cast<std::int32_t>(now - start) > timeout) return keys::none;
  }
}

KeyCode poll_until_any() {
  for (;;) {
    idle_until_input();
    const KeyCode code = poll_input();
    if (code != keys::none || stop_requested() != 0) return code;
  }
}

}  // namespace korvel

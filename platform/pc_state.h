// The machine's state behind pc.h: one plain record, reset for every test.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace korvel {

struct ConsoleState {
  std::uint8_t attribute = 0x07;
  std::uint8_t start_attribute = 0x07;  // the attribute set_text_mode returns to
  int cursor_column = 1;                // from 1
  int cursor_row = 1;                   // from 1
  bool cursor_visible = true;
  bool wrap = true;
};

inline constexpr int keyboard_queue_size = 256;

struct KeyboardState {
  std::uint8_t bytes[keyboard_queue_size] = {};
  int head = 0;   // next byte to read
  int count = 0;  // bytes waiting
};

struct MouseState {
  bool installed = true;  // a host without a mouse clears it
  std::int32_t motion_x = 0;  // mickeys since the last read
  std::int32_t motion_y = 0;
  std::uint16_t presses[3] = {0, 0, 0};
};

struct PcState {
  std::uint8_t screen[screen_bytes] = {};
  ConsoleState console;
  KeyboardState keyboard;
  MouseState mouse;
  int blink_mode = 1;      // 1: bit 7 blinks, 0: bright backgrounds
  bool released = false;   // release_screen() was called
  bool show_started = false;  // set_text_mode() was called
};

PcState& pc_state();
void reset_pc_state();

// Used by the hosts to feed the machine.
void keyboard_push(std::uint8_t byte);
void keyboard_push_key(KeyCode code);  // a character, or 0 and its scan code
void mouse_add_motion(int dx, int dy);
void mouse_add_press(int button);

}  // namespace korvel

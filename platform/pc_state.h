// The machine's state behind pc.h: one plain record, reset for every test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
  bool installed = true;      // a host without a mouse clears it
  std::int32_t motion_x = 0;  // mickeys since the last read
  std::int32_t motion_y = 0;
  std::uint16_t presses[3] = {0, 0, 0};
  // Kept only so a host or a test can see what the show asked for.
  bool pointer_hidden = false;
  int position_x = 0;
  int position_y = 0;
  int ratio_horizontal = 8;
  int ratio_vertical = 16;
};

// Where the show stands, as note_slide and note_page last said; `changes`
// counts the notes, so a host can tell that something moved. page_lines is
// -1 from a slide's note until its text draws its first page.
struct ShowPosition {
  int slide_index = -1;
  int slide_count = 0;
  std::string background_path;
  std::string next_path;  // the slide after this one
  int top_line = 0;
  int page_lines = 0;
  int line_count = 0;
  std::uint32_t slide_changes = 0;
  std::uint32_t page_changes = 0;
  std::vector<std::string> slides;  // note_slide_list's, in order
  std::uint32_t list_changes = 0;
};

struct PcState {
  Screen screen;  // screen memory and the blink mode; reset_pc_state fills it as after boot
  ConsoleState console;
  KeyboardState keyboard;
  MouseState mouse;
  bool released = false;      // release_screen() was called
  bool show_started = false;  // set_text_mode() was called
  // BEL characters the console met that the host has not rung yet; the host
  // rings and clears them when it presents.
  int bells_pending = 0;
  // What the show wrote to its standard output since the last clear_screen:
  // the shell hand-over shows it on the user's own screen.
  std::string pending_output;
  // Deadline of the last delay_ms, or -1 after anything else waited; lets a
  // run of delays keep its pace although presenting between them takes time.
  std::int64_t delay_pace_us = -1;
  // The screen an effect is bringing on (screen_due) and when it is due,
  // by the host's monotonic clock; due_at_us -1: none.
  std::array<std::uint8_t, screen_bytes> due_screen{};
  std::array<std::uint8_t, screen_bytes> due_start{};  // the cells the effect started from
  std::int64_t due_from_us = -1;
  std::int64_t due_at_us = -1;
  // The tick the next key_waiting() may wait for (or idle_for_input), or -1:
  // only the next tick.
  std::int64_t idle_tick = -1;
  ShowPosition position;
  int requested_slide = -1;                // request_slide's, until the show takes it
  std::vector<std::string> changed_files;  // note_file_changed's, until taken
};

PcState& pc_state();
// Back to the machine just booted: blanks in attribute 0x07 on the screen.
void reset_pc_state();

// Used by the hosts to feed the machine.
void keyboard_push(std::uint8_t byte);
void keyboard_push_key(KeyCode code);  // a character, or 0 and its scan code
// A key from a second source (the presenter console): it goes in only while
// at most one key waits, so that it can never crowd out the keyboard's own,
// however fast it comes. False when it was dropped.
bool keyboard_push_shared_key(KeyCode code);
// A second source asks for the slide at index (from 0): keys::go_to goes in
// as a shared key. False when it was dropped.
bool request_slide(int index);
// A host saw a file change (the folder as follow_folders gave it, then the
// name): it is kept for take_changed_files, and keys::files_changed goes in
// unless one waits already.
void note_file_changed(const std::string& path);
void mouse_add_motion(int dx, int dy);
void mouse_add_press(int button);

}  // namespace korvel

// The text screen and the console, as the PC's video services and its
// teletype output behave.
#include <algorithm>
#include <cstring>

#include "platform/host.h"
#include "platform/pc.h"
#include "platform/pc_state.h"

namespace korvel {

namespace {

std::uint8_t* cell_at(int column, int row) {
  return pc_state().screen.cells.data() + 2 * ((row - 1) * screen_columns + (column - 1));
}

void blank_row(int row, std::uint8_t attribute) {
  std::uint8_t* cell = cell_at(1, row);
  for (int c = 0; c < screen_columns; ++c) {
    cell[2 * c] = ' ';
    cell[2 * c + 1] = attribute;
  }
}

void scroll_up() {
  std::uint8_t* screen = pc_state().screen.cells.data();
  constexpr int row_bytes = 2 * screen_columns;
  std::memmove(screen, screen + row_bytes, screen_bytes - row_bytes);
  blank_row(screen_rows, pc_state().console.attribute);
}

void line_feed(ConsoleState& console) {
  if (console.cursor_row < screen_rows) {
    ++console.cursor_row;
  } else {
    scroll_up();
  }
}

void put_glyph(ConsoleState& console, std::uint8_t byte) {
  std::uint8_t* cell = cell_at(console.cursor_column, console.cursor_row);
  cell[0] = byte;
  cell[1] = console.attribute;
  if (console.cursor_column < screen_columns) {
    ++console.cursor_column;
    return;
  }
  console.cursor_column = 1;
  if (console.wrap) line_feed(console);
}

void console_byte(ConsoleState& console, std::uint8_t byte) {
  switch (byte) {
    case '\r':
      console.cursor_column = 1;
      break;
    case '\n':
      line_feed(console);
      break;
    case 7:
      ++pc_state().bells_pending;
      break;
    case 8:
      if (console.cursor_column > 1) --console.cursor_column;
      break;
    default:
      put_glyph(console, byte);
  }
}

bool rect_valid(int l, int t, int r, int b) {
  return 1 <= l && l <= r && r <= screen_columns && 1 <= t && t <= b && b <= screen_rows;
}

}  // namespace

std::uint8_t* screen_memory() { return pc_state().screen.cells.data(); }

// The screen keeps its content: until the first transition covers it, the
// show stands over whatever was there.
void set_text_mode() {
  PcState& s = pc_state();
  s.console.attribute = s.console.start_attribute;
  s.show_started = true;
}

void hide_cursor() { pc_state().console.cursor_visible = false; }
void show_cursor() { pc_state().console.cursor_visible = true; }

// A position off the screen would let the console write outside screen
// memory; it is held to the nearest cell instead.
void move_cursor(int column, int row) {
  ConsoleState& console = pc_state().console;
  console.cursor_column = std::clamp(column, 1, screen_columns);
  console.cursor_row = std::clamp(row, 1, screen_rows);
}

void set_console_attr(std::uint8_t attribute) { pc_state().console.attribute = attribute; }

void set_console_foreground(std::uint8_t colour) {
  std::uint8_t& a = pc_state().console.attribute;
  a = static_cast<std::uint8_t>((a & 0x70) | (colour & 0x8F));
}

void set_console_background(std::uint8_t colour) {
  std::uint8_t& a = pc_state().console.attribute;
  a = static_cast<std::uint8_t>((a & 0x8F) | ((colour & 0x07) << 4));
}

void clear_screen() {
  PcState& s = pc_state();
  for (int row = 1; row <= screen_rows; ++row) blank_row(row, s.console.attribute);
  s.console.cursor_column = 1;
  s.console.cursor_row = 1;
  s.pending_output.clear();
}

void console_write(const char* bytes, std::size_t count) {
  PcState& s = pc_state();
  for (std::size_t i = 0; i < count; ++i) {
    console_byte(s.console, static_cast<std::uint8_t>(bytes[i]));
  }
  if (s.released && count > 0) host_console_echo(bytes, count, s.console.attribute);
}

void console_print(const char* text) { console_write(text, std::strlen(text)); }

void set_console_wrap(int on) { pc_state().console.wrap = on != 0; }

void save_rect(int l, int t, int r, int b, std::uint8_t* buffer) {
  if (!rect_valid(l, t, r, b)) return;
  const std::size_t row_bytes = 2 * static_cast<std::size_t>(r - l + 1);
  for (int row = t; row <= b; ++row, buffer += row_bytes) {
    std::memcpy(buffer, cell_at(l, row), row_bytes);
  }
}

void put_rect(int l, int t, int r, int b, const std::uint8_t* buffer) {
  if (!rect_valid(l, t, r, b)) return;
  const std::size_t row_bytes = 2 * static_cast<std::size_t>(r - l + 1);
  for (int row = t; row <= b; ++row, buffer += row_bytes) {
    std::memcpy(cell_at(l, row), buffer, row_bytes);
  }
}

void set_blink_mode(int flag) { pc_state().screen.blink_mode = flag ? 1 : 0; }

// Before the show and after it the program's output is the process's own;
// during the show it lands on the console, and is kept so the shell
// hand-over can show it on the user's screen.
void standard_output(const char* text) {
  PcState& s = pc_state();
  if (!s.show_started || s.released) {
    host_standard_output(text);
    return;
  }
  console_print(text);
  s.pending_output += text;
}

void release_screen() {
  pc_state().released = true;
  host_release();
}

}  // namespace korvel

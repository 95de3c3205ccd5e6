/*
 * Wraps libvterm so that bytes go in through feed_vterm and cells come out through vterm_cell,
 * with colours turned into plain numbers. open_vterm must come before the palette is set or a cell
 * is read. Replies arrive through a callback that holds the struct's address, so an open
 * VtermTerminal must stay where it is.
 */
#include "tests/kit/vterm_terminal.h"

#include <vterm.h>

#include "tests/kit/vga_palette.h"

namespace korvel::test {
namespace {

void keep_answer(const char* bytes, std::size_t count, void* user) {
  static_cast<VtermTerminal*>(user)->answers.append(bytes, count);
}

int colour_number(const VTermColor& colour) {
  if (VTERM_COLOR_IS_INDEXED(&colour)) return vterm_indexed + colour.indexed.idx;
  return colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
}

// The colour is taken by value because the conversion writes the RGB form over it.
int rgb_of(VTermScreen* screen, VTermColor colour) {
  vterm_screen_convert_color_to_rgb(screen, &colour);
  return colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
}

}  // namespace

void open_vterm(VtermTerminal& t, int rows, int columns, bool utf8) {
  close_vterm(t);
  t.rows = rows;
  t.columns = columns;
  t.vt = vterm_new(rows, columns);
  vterm_set_utf8(t.vt, utf8 ? 1 : 0);
  t.screen = vterm_obtain_screen(t.vt);
  vterm_screen_enable_altscreen(t.screen, 1);
  vterm_screen_reset(t.screen, 1);
  vterm_output_set_callback(t.vt, keep_answer, &t);
}

// The screen belongs to the VTerm and goes with it; with both pointers cleared, a second close
// frees nothing.
void close_vterm(VtermTerminal& t) {
  if (t.vt != nullptr) vterm_free(t.vt);
  t.vt = nullptr;
  t.screen = nullptr;
  t.answers.clear();
}

void use_vga_palette(VtermTerminal& t) {
  VTermState* state = vterm_obtain_state(t.vt);
  // PC 6, brown 0xAA5500, goes to entry 3, and PC 9 to entry 8 + 4 = 12.
  for (int c = 0; c < 16; ++c) {
    VTermColor colour;
    const int rgb = vga_rgb[c];
    vterm_color_rgb(&colour, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
    // The ANSI order of the low eight, bright ones after.
    vterm_state_set_palette_color(state, (c & 8) + ansi_of_pc[c & 7], &colour);
  }
}

void feed_vterm(VtermTerminal& t, std::string_view bytes) {
  if (t.vt != nullptr && !bytes.empty()) vterm_input_write(t.vt, bytes.data(), bytes.size());
}

VtermCell vterm_cell(const VtermTerminal& t, int row, int column) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(t.screen, VTermPos{row, column}, &cell);
  VtermCell shown;
  shown.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  shown.fg = colour_number(cell.fg);
  shown.bg = colour_number(cell.bg);
  shown.fg_rgb = rgb_of(t.screen, cell.fg);
  shown.bg_rgb = rgb_of(t.screen, cell.bg);
  shown.reverse = cell.attrs.reverse;
  return shown;
}

}  // namespace korvel::test

/*
 * Turns the 80 x 25 text screen into the bytes that bring a terminal up to date, sending only what
 * differs from what it already shows. The caller's TerminalView remembers the cells, pen colours,
 * cursor position and cursor visibility last sent, and each emitting step updates it, so it must
 * match the real terminal or later frames go wrong. new_frame drives the work: it clears when the
 * view is unknown or resized, paints changed cells through a cursor move and a pen change, then
 * places the cursor. encode_console_text stands apart and uses no view.
 */
#include "platform/terminal/codec/presenter.h"

#include <algorithm>

#include "platform/terminal/codec/cp437.h"
#include "platform/terminal/codec/palette.h"

namespace korvel {
namespace {

// Where the 80 x 25 screen lies on the terminal, and how much of it fits.
struct Placement {
  int x0 = 0;
  int y0 = 0;
  int columns = 0;
  int rows = 0;
};

// Centres the screen on a larger terminal and keeps its top left part on a smaller one: 100 x 30
// gives x0 10, y0 2 and all 80 x 25 cells; 60 x 20 gives x0 0, y0 0 and 60 x 20 cells.
Placement place(const PresenterCaps& caps) {
  return {std::max(0, (caps.columns - screen_columns) / 2),
          std::max(0, (caps.rows - screen_rows) / 2), std::clamp(caps.columns, 0, screen_columns),
          std::clamp(caps.rows, 0, screen_rows)};
}

struct Emitter {
  TerminalView& view;
  const PresenterCaps& caps;
  std::string& out;
  Placement at;
};

// Digits come out lowest first and are appended in reverse; the do loop makes 0 one digit. n must
// not be negative.
void append_number(std::string& out, int n) {
  char digits[12];
  int len = 0;
  do {
    digits[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (len > 0) out += digits[--len];
}

int number_length(int n) {
  int len = 1;
  while (n >= 10) {
    n /= 10;
    ++len;
  }
  return len;
}

// Appends only the parameters, so a caller can join two colours with a semicolon inside one
// sequence.
void append_colour(std::string& out, ColorDepth depth, int colour, bool background) {
  if (depth == ColorDepth::basic16) {
    // Bit 3 picks the bright range: foreground 12 starts from 90, foreground 4 from 30.
    int base = background ? (colour & 8 ? 100 : 40) : (colour & 8 ? 90 : 30);
    append_number(out, base + ansi_index_of_pc_colour(colour));
  } else if (depth == ColorDepth::palette256) {
    out += background ? "48;5;" : "38;5;";
    append_number(out, xterm_index_of_pc_colour(colour));
  } else {
    Rgb rgb = pc_colour_rgb(colour);
    out += background ? "48;2;" : "38;2;";
    append_number(out, rgb.r);
    out += ';';
    append_number(out, rgb.g);
    out += ';';
    append_number(out, rgb.b);
  }
}

void set_pen(Emitter& em, int fg, int bg) {
  // any_colour marks a blank, whose foreground cannot be seen: the pen keeps its foreground and no
  // bytes are spent on it.
  bool change_fg = fg != any_colour && em.view.pen_fg != fg;
  bool change_bg = em.view.pen_bg != bg;
  if (!change_fg && !change_bg) return;
  em.out += "\x1b[";
  if (change_fg) append_colour(em.out, em.caps.depth, fg, false);
  if (change_fg && change_bg) em.out += ';';
  if (change_bg) append_colour(em.out, em.caps.depth, bg, true);
  em.out += 'm';
  if (change_fg) em.view.pen_fg = fg;
  em.view.pen_bg = bg;
}

// Cells between the cursor and x on its row that can simply be sent again
// in the current pen: often shorter than a cursor movement.
int resend_length(const Emitter& em, int x, int y) {
  const TerminalView& v = em.view;
  // An unknown cursor is -1, which is below x0, so it ends here before any cell is indexed.
  if (v.cursor_y != y || v.cursor_x < em.at.x0 || x <= v.cursor_x || x - v.cursor_x > 8) return -1;
  int length = 0;
  for (int tx = v.cursor_x; tx < x; ++tx) {
    const DrawnCell& cell = v.cells[(y - em.at.y0) * screen_columns + (tx - em.at.x0)];
    if (cell.bg != v.pen_bg || (cell.fg != any_colour && cell.fg != v.pen_fg)) return -1;
    // Counted in bytes, not cells, since one glyph may take several bytes in UTF-8.
    length += static_cast<int>(std::char_traits<char>::length(cp437_utf8(cell.glyph)));
  }
  return length;
}

void resend(Emitter& em, int x, int y) {
  for (int tx = em.view.cursor_x; tx < x; ++tx) {
    em.out += cp437_utf8(em.view.cells[(y - em.at.y0) * screen_columns + (tx - em.at.x0)].glyph);
  }
}

void append_relative(std::string& out, int n, char final_byte) {
  out += "\x1b[";
  if (n != 1) append_number(out, n);
  out += final_byte;
}

int relative_length(int n) { return 3 + (n == 1 ? 0 : number_length(n)); }

// Picks the shortest way to reach x, y (from 0). From column 10 to 12 on row 4, the absolute move
// takes 7 bytes, the relative one 4, and resending two ASCII cells 2, so they are resent.
void move_to(Emitter& em, int x, int y) {
  TerminalView& v = em.view;
  if (v.cursor_x == x && v.cursor_y == y) return;
  int best = 4 + number_length(y + 1) + number_length(x + 1);  // CUP
  char how = 'H';
  int resend_len = resend_length(em, x, y);
  bool same_row = v.cursor_y == y;
  bool known_x = v.cursor_x >= 0;
  if (same_row && x == 0 && 1 < best) best = 1, how = 'r';
  // Without the test for a known row, an unknown cursor (-1) would pass for the row above row 0.
  if (v.cursor_y >= 0 && v.cursor_y == y - 1 && x == 0 && 2 < best) best = 2, how = 'n';
  if (same_row && known_x && x > v.cursor_x && relative_length(x - v.cursor_x) < best) {
    best = relative_length(x - v.cursor_x), how = 'C';
  }
  if (same_row && known_x && x < v.cursor_x && relative_length(v.cursor_x - x) < best) {
    best = relative_length(v.cursor_x - x), how = 'D';
  }
  if (resend_len >= 0 && resend_len <= best) how = 's';
  switch (how) {
    case 'r':
      em.out += '\r';
      break;
    case 'n':
      em.out += "\r\n";
      break;
    case 'C':
      append_relative(em.out, x - v.cursor_x, 'C');
      break;
    case 'D':
      append_relative(em.out, v.cursor_x - x, 'D');
      break;
    case 's':
      resend(em, x, y);
      break;
    default:
      em.out += "\x1b[";
      append_number(em.out, y + 1);
      em.out += ';';
      append_number(em.out, x + 1);
      em.out += 'H';
  }
  v.cursor_x = x;
  v.cursor_y = y;
}

void draw_cell(Emitter& em, int column, int row, const DrawnCell& cell) {
  int x = em.at.x0 + column;
  move_to(em, x, em.at.y0 + row);
  set_pen(em, cell.fg, cell.bg);
  em.out += cp437_utf8(cell.glyph);
  em.view.cells[row * screen_columns + column] = cell;
  // At the terminal's last column the cursor waits there or wraps, as the
  // terminal likes: the next move is absolute.
  if (x + 1 < em.caps.columns) {
    em.view.cursor_x = x + 1;
  } else {
    // With both at -1 no relative move, carriage return or resend qualifies, which leaves the
    // absolute form.
    em.view.cursor_x = em.view.cursor_y = -1;
  }
}

void paint(Emitter& em, const PcFrame& next, bool everything) {
  for (int row = 0; row < em.at.rows; ++row) {
    for (int column = 0; column < em.at.columns; ++column) {
      int i = row * screen_columns + column;
      DrawnCell cell =
          drawn_cell(next.screen[2 * i], next.screen[2 * i + 1], next.blink_mode, next.blink_on);
      // Compares cells as drawn, not raw bytes: a blank going from attribute 0x07 to 0x04 looks
      // the same and sends nothing.
      if (everything || !(em.view.cells[i] == cell)) draw_cell(em, column, row, cell);
    }
  }
}

bool cursor_inside(const PcFrame& next, const Placement& at) {
  return next.cursor_visible && next.cursor_column >= 1 && next.cursor_column <= at.columns &&
         next.cursor_row >= 1 && next.cursor_row <= at.rows;
}

void start_view(Emitter& em) {
  TerminalView& v = em.view;
  if (v.known && v.columns == em.caps.columns && v.rows == em.caps.rows) return;
  // Attributes are reset before the clear, so that the erased area does not take on the last pen's
  // background.
  em.out += "\x1b[0m\x1b[2J";
  v.known = false;
  v.columns = em.caps.columns;
  v.rows = em.caps.rows;
  v.pen_fg = v.pen_bg = -1;
  v.cursor_x = v.cursor_y = -1;
}

}  // namespace

// Attribute 0x9E gives foreground 14 and background 1. Its bit 7 makes the background 9 when
// blink_mode is 0; otherwise the glyph becomes a blank while blink_on is false.
DrawnCell drawn_cell(std::uint8_t character, std::uint8_t attribute, int blink_mode,
                     bool blink_on) {
  DrawnCell cell{character, static_cast<std::uint8_t>(attribute & 0x0F),
                 static_cast<std::uint8_t>((attribute >> 4) & 0x07)};
  if (attribute & 0x80) {
    if (blink_mode == 0) {
      cell.bg |= 0x08;
    } else if (!blink_on) {
      cell.glyph = ' ';
    }
  }
  if (cell.glyph == 0x00 || cell.glyph == ' ') {
    cell.glyph = ' ';
    cell.fg = any_colour;
  }
  return cell;
}

// Blanks are skipped because they look alike in both blink phases.
bool frame_blinks(const PcFrame& frame) {
  if (frame.blink_mode == 0) return false;
  for (int i = 0; i < screen_cells; ++i) {
    std::uint8_t ch = frame.screen[2 * i];
    if ((frame.screen[2 * i + 1] & 0x80) && ch != 0x00 && ch != ' ') return true;
  }
  return false;
}

void new_frame(TerminalView& view, const PcFrame& next, const PresenterCaps& caps,
               std::string& out) {
  out.clear();
  out += "\x1b[?2026h";
  const std::size_t opening = out.size();
  Emitter em{view, caps, out, place(caps)};
  bool cursor_wanted = cursor_inside(next, em.at);
  if (!cursor_wanted && view.cursor_shown != 0) {
    out += "\x1b[?25l";
    view.cursor_shown = 0;
  }
  start_view(em);
  // start_view must come first: it clears known when it wipes the terminal, and that forces every
  // visible cell to be painted.
  paint(em, next, !view.known);
  view.known = true;
  if (cursor_wanted) {
    move_to(em, em.at.x0 + next.cursor_column - 1, em.at.y0 + next.cursor_row - 1);
    if (view.cursor_shown != 1) out += "\x1b[?25h";
    view.cursor_shown = 1;
  }
  // Nothing was added after the opening of the synchronized update, so the frame is dropped whole
  // instead of sending an empty pair.
  if (out.size() == opening) {
    out.clear();
  } else {
    out += "\x1b[?2026l";
  }
  // Added after the check above, so a bell sounds even when no cell changed; several pending bells
  // give one.
  if (next.bells > 0) out += '\a';
}

void encode_console_text(const char* bytes, std::size_t count, std::uint8_t attribute, bool colour,
                         ColorDepth depth, std::string& out) {
  out.clear();
  if (colour) {
    out += "\x1b[0;";
    append_colour(out, depth, attribute & 0x0F, false);
    out += ';';
    append_colour(out, depth, (attribute >> 4) & 0x07, true);
    // Bit 7 is sent as the terminal's own blink here, whatever the screen's blink mode.
    if (attribute & 0x80) out += ";5";
    out += 'm';
  }
  for (std::size_t i = 0; i < count; ++i) {
    auto byte = static_cast<std::uint8_t>(bytes[i]);
    bool control = byte == '\r' || byte == '\n' || byte == '\a' || byte == '\b';
    if (control) {
      out += static_cast<char>(byte);
    } else {
      out += cp437_utf8(byte);
    }
  }
  if (colour) out += "\x1b[0m";
}

}  // namespace korvel

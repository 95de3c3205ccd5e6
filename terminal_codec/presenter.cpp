#include "terminal_codec/presenter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "screen/cp437.h"
#include "screen/palette.h"

namespace korvel {
namespace {

// Where the 80 x 25 screen lies on the terminal, and how much of it fits.
struct Placement {
  int x0 = 0;
  int y0 = 0;
  int columns = 0;
  int rows = 0;
};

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

void append_colour(std::string& out, ColorDepth depth, int colour, bool background) {
  if (depth == ColorDepth::basic16) {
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

// The alternate character set switched on or off, as the glyph needs.
void set_alternate(std::string& out, int& shown, const GlyphCaps& glyphs, bool wanted) {
  if (shown == static_cast<int>(wanted)) return;
  if (wanted || shown == 1 || !glyphs.acs_on.empty())
    out += wanted ? glyphs.acs_on : glyphs.acs_off;
  shown = wanted ? 1 : 0;
}

void append_glyph(std::string& out, int& alternate, const GlyphCaps& glyphs, std::uint8_t glyph) {
  if (!glyphs.ascii) {
    out += cp437_utf8(glyph);
    return;
  }
  AsciiGlyph ascii = ascii_glyph(glyph, glyphs);
  set_alternate(out, alternate, glyphs, ascii.alternate);
  out += ascii.byte;
}

// The bytes of a glyph sent again without a change of character set; -1
// when it would need one.
int glyph_length(const Emitter& em, std::uint8_t glyph) {
  if (!em.caps.glyphs.ascii)
    return static_cast<int>(std::char_traits<char>::length(cp437_utf8(glyph)));
  return static_cast<int>(ascii_glyph(glyph, em.caps.glyphs).alternate) == em.view.alternate ? 1
                                                                                             : -1;
}

// Cells between the cursor and x on its row that can simply be sent again
// in the current pen: often shorter than a cursor movement.
int resend_length(const Emitter& em, int x, int y) {
  const TerminalView& v = em.view;
  if (v.cursor_y != y || v.cursor_x < em.at.x0 || x <= v.cursor_x || x - v.cursor_x > 8) return -1;
  int length = 0;
  for (int tx = v.cursor_x; tx < x; ++tx) {
    const DrawnCell& cell = v.cells[(y - em.at.y0) * screen_columns + (tx - em.at.x0)];
    if (cell.bg != v.pen_bg || (cell.fg != any_colour && cell.fg != v.pen_fg)) return -1;
    const int glyph = glyph_length(em, cell.glyph);
    if (glyph < 0) return -1;
    length += glyph;
  }
  return length;
}

void resend(Emitter& em, int x, int y) {
  for (int tx = em.view.cursor_x; tx < x; ++tx) {
    const std::uint8_t glyph =
        em.view.cells[(y - em.at.y0) * screen_columns + (tx - em.at.x0)].glyph;
    append_glyph(em.out, em.view.alternate, em.caps.glyphs, glyph);
  }
}

void append_csi(std::string& out, int n, char final_byte) {
  out += "\x1b[";
  if (n != 1) append_number(out, n);
  out += final_byte;
}

// CSI with one number that may be left out when it is 1.
int csi_length(int n) { return 3 + (n == 1 ? 0 : number_length(n)); }

int cup_length(int x, int y) {
  return 3 + (y == 0 ? 0 : number_length(y + 1)) + (x == 0 ? 0 : 1 + number_length(x + 1));
}

void append_cup(std::string& out, int x, int y) {
  out += "\x1b[";
  if (y != 0) append_number(out, y + 1);
  if (x != 0) {
    out += ';';
    append_number(out, x + 1);
  }
  out += 'H';
}

// One way along a row or a column, and its cost in bytes.
struct Way {
  int cost = 0;
  char how = 0;
};

Way horizontal_way(int from, int to) {
  if (from == to) return {};
  if (to == 0) return {1, '\r'};
  const int n = std::abs(to - from);
  Way best{csi_length(to + 1), 'G'};
  if (csi_length(n) < best.cost) best = {csi_length(n), to > from ? 'C' : 'D'};
  if (to < from && n < best.cost) best = {n, '\b'};
  return best;
}

// Line feeds and reverse indexes never scroll here: the target row lies on
// the screen, so the cursor never leaves from the bottom or the top row in
// their direction.
Way vertical_way(int from, int to) {
  if (from == to) return {};
  const int n = std::abs(to - from);
  Way best{csi_length(to + 1), 'd'};
  if (csi_length(n) < best.cost) best = {csi_length(n), to > from ? 'B' : 'A'};
  const int controls = to > from ? n : 2 * n;
  if (controls < best.cost) best = {controls, to > from ? '\n' : 'M'};
  return best;
}

void append_way(std::string& out, Way way, int from, int to) {
  const int n = std::abs(to - from);
  switch (way.how) {
    case 0:
      break;
    case '\r':
    case '\b':
    case '\n':
      out.append(static_cast<std::size_t>(way.how == '\r' ? 1 : n), way.how);
      break;
    case 'M':
      for (int k = 0; k < n; ++k) out += "\x1bM";
      break;
    case 'G':
    case 'd':
      append_csi(out, to + 1, way.how);
      break;
    default:
      append_csi(out, n, way.how);
  }
}

void move_to(Emitter& em, int x, int y) {
  TerminalView& v = em.view;
  if (v.cursor_x == x && v.cursor_y == y) return;
  const bool known = v.cursor_x >= 0 && v.cursor_y >= 0;
  const Way across = known ? horizontal_way(v.cursor_x, x) : Way{};
  const Way down = known ? vertical_way(v.cursor_y, y) : Way{};
  const int relative = known ? across.cost + down.cost : 1 << 20;
  const int absolute = cup_length(x, y);
  const int resend_len = resend_length(em, x, y);
  if (resend_len >= 0 && resend_len <= std::min(relative, absolute)) {
    resend(em, x, y);
  } else if (relative < absolute) {
    append_way(em.out, down, v.cursor_y, y);
    append_way(em.out, across, v.cursor_x, x);
  } else {
    append_cup(em.out, x, y);
  }
  v.cursor_x = x;
  v.cursor_y = y;
}

void draw_cell(Emitter& em, int column, int row, const DrawnCell& cell) {
  int x = em.at.x0 + column;
  move_to(em, x, em.at.y0 + row);
  set_pen(em, cell.fg, cell.bg);
  append_glyph(em.out, em.view.alternate, em.caps.glyphs, cell.glyph);
  em.view.cells[row * screen_columns + column] = cell;
  // At the terminal's last column the cursor waits there or wraps, as the
  // terminal likes: the next move is absolute.
  if (x + 1 < em.caps.columns) {
    em.view.cursor_x = x + 1;
  } else {
    em.view.cursor_x = em.view.cursor_y = -1;
  }
}

// A cell the terminal blanked in a colour of its own choosing: it matches
// no drawn cell, so it is always painted again.
constexpr DrawnCell blanked{' ', any_colour, 0xFF};

bool same_cells(const DrawnCell* a, const DrawnCell* b, int count) {
  return std::equal(a, a + count, b);
}

// The terminal moves a band of rows down by one line itself (delete a line
// below the band, insert one above it), so only the row uncovered above the
// band needs painting.
void insert_line(Emitter& em, int first, int last) {
  TerminalView& v = em.view;
  const int x0 = em.at.x0;
  if (em.caps.columns > em.at.columns) {
    // The inserted line's margins must stay in the terminal's own colours.
    em.out += "\x1b[m";
    v.pen_fg = v.pen_bg = -1;
  }
  if (em.at.y0 + last < em.caps.rows - 1) {
    move_to(em, x0, em.at.y0 + last);
    em.out += "\x1b[M";
    if (x0 != 0) v.cursor_x = v.cursor_y = -1;  // some terminals go to column 1
  }
  move_to(em, x0, em.at.y0 + first - 1);
  em.out += "\x1b[L";
  if (x0 != 0) v.cursor_x = v.cursor_y = -1;
  for (int row = last; row >= first; --row) {
    std::copy_n(&v.cells[(row - 1) * screen_columns], screen_columns,
                &v.cells[row * screen_columns]);
  }
  std::fill_n(&v.cells[(first - 1) * screen_columns], screen_columns, blanked);
}

// The band of rows that the next frame shows one line lower, where moving it
// saves the most rows; false when no band is worth it.
bool find_lowered_band(const TerminalView& v, const DrawnCell* wanted, const Placement& at,
                       int& first, int& last) {
  int best = 1, start = -1, gain = 0;
  for (int row = 1; row <= at.rows; ++row) {
    const DrawnCell* want = &wanted[row * screen_columns];
    const DrawnCell* above = &v.cells[(row - 1) * screen_columns];
    if (row < at.rows && same_cells(want, above, at.columns)) {
      if (start < 0) start = row, gain = 0;
      if (!same_cells(want, &v.cells[row * screen_columns], at.columns)) ++gain;
      continue;
    }
    if (start >= 0 && gain > best) best = gain, first = start, last = row - 1;
    start = -1;
  }
  return best > 1;
}

// The terminal moves the cells of one row left by one column itself (delete
// a character at the left of the run, insert one at its right end to bring
// the rest of the line back), so only the uncovered cell needs painting.
void delete_character(Emitter& em, int row, int first, int last) {
  TerminalView& v = em.view;
  const int y = em.at.y0 + row;
  move_to(em, em.at.x0 + first - 1, y);
  em.out += "\x1b[P";
  if (em.at.x0 + last < em.caps.columns - 1) {
    move_to(em, em.at.x0 + last, y);
    em.out += "\x1b[@";
  }
  DrawnCell* cells = &v.cells[row * screen_columns];
  std::copy(cells + first, cells + last + 1, cells + first - 1);
  cells[last] = blanked;
}

// Cells that must change before a move of the run pays for its escapes.
constexpr int least_cells_moved = 8;

// The run of cells in a row that the next frame shows one column further
// left, where moving it saves the most cells: cells first..last go to
// first-1..last-1.
bool find_shifted_run(const DrawnCell* view_row, const DrawnCell* want_row, int columns, int& first,
                      int& last) {
  int best = least_cells_moved - 1, start = -1, gain = 0;
  for (int column = 1; column <= columns; ++column) {
    if (column < columns && want_row[column - 1] == view_row[column]) {
      if (start < 0) start = column, gain = 0;
      if (!(want_row[column - 1] == view_row[column - 1])) ++gain;
      continue;
    }
    if (start >= 0 && gain > best) best = gain, first = start, last = column - 1;
    start = -1;
  }
  return best >= least_cells_moved;
}

void move_content(Emitter& em, const DrawnCell* wanted) {
  int first = 0, last = 0;
  if (find_lowered_band(em.view, wanted, em.at, first, last)) insert_line(em, first, last);
  for (int row = 0; row < em.at.rows; ++row) {
    const int i = row * screen_columns;
    if (find_shifted_run(&em.view.cells[i], &wanted[i], em.at.columns, first, last)) {
      delete_character(em, row, first, last);
    }
  }
}

void paint_by_rows(Emitter& em, const DrawnCell* wanted, bool everything) {
  for (int row = 0; row < em.at.rows; ++row) {
    for (int column = 0; column < em.at.columns; ++column) {
      const int i = row * screen_columns + column;
      if (everything || !(em.view.cells[i] == wanted[i])) draw_cell(em, column, row, wanted[i]);
    }
  }
}

// Down a column the next cell is a line feed and a backspace away: the
// cheaper order when the changes stand in columns.
void paint_by_columns(Emitter& em, const DrawnCell* wanted) {
  for (int column = 0; column < em.at.columns; ++column) {
    for (int row = 0; row < em.at.rows; ++row) {
      const int i = row * screen_columns + column;
      if (!(em.view.cells[i] == wanted[i])) draw_cell(em, column, row, wanted[i]);
    }
  }
}

// Both orders are tried and the shorter kept.
void paint_changes(Emitter& em, const DrawnCell* wanted) {
  TerminalView by_columns = em.view;
  std::string column_bytes;
  Emitter other{by_columns, em.caps, column_bytes, em.at};
  const std::size_t start = em.out.size();
  paint_by_rows(em, wanted, false);
  paint_by_columns(other, wanted);
  if (column_bytes.size() < em.out.size() - start) {
    em.out.resize(start);
    em.out += column_bytes;
    em.view = by_columns;
  }
}

bool cursor_inside(const PcFrame& next, const Placement& at) {
  return next.cursor_visible && next.cursor_column >= 1 && next.cursor_column <= at.columns &&
         next.cursor_row >= 1 && next.cursor_row <= at.rows;
}

void start_view(Emitter& em) {
  TerminalView& v = em.view;
  if (v.known && v.columns == em.caps.columns && v.rows == em.caps.rows) return;
  em.out += "\x1b[0m\x1b[2J";
  v.known = false;
  v.columns = em.caps.columns;
  v.rows = em.caps.rows;
  v.pen_fg = v.pen_bg = -1;
  v.cursor_x = v.cursor_y = -1;
  v.alternate = -1;
}

}  // namespace

bool PcFrame::operator==(const PcFrame& other) const {
  return cursor_column == other.cursor_column && cursor_row == other.cursor_row &&
         cursor_visible == other.cursor_visible && screen.blink_mode == other.screen.blink_mode &&
         blink_on == other.blink_on && bells == other.bells &&
         std::memcmp(screen.cells.data(), other.screen.cells.data(), screen_bytes) == 0;
}

bool frame_blinks(const PcFrame& frame) {
  const Screen& screen = frame.screen;
  if (screen.blink_mode == 0) return false;
  for (int i = 0; i < screen_cells; ++i) {
    std::uint8_t ch = screen.cells[2 * i];
    if ((screen.cells[2 * i + 1] & 0x80) && ch != 0x00 && ch != ' ') return true;
  }
  return false;
}

// A frame this short reaches the terminal in one piece, so it needs no
// synchronized-output brackets: they would only add bytes to every small step
// of an effect.
constexpr std::size_t unbracketed_frame_limit = 1024;

void new_frame(TerminalView& view, const PcFrame& next, const PresenterCaps& caps,
               std::string& out) {
  out.clear();
  Emitter em{view, caps, out, place(caps)};
  bool cursor_wanted = cursor_inside(next, em.at);
  if (!cursor_wanted && view.cursor_shown != 0) {
    out += "\x1b[?25l";
    view.cursor_shown = 0;
  }
  DrawnCell wanted[screen_cells];
  for (int i = 0; i < screen_cells; ++i) {
    wanted[i] = drawn_cell(next.screen.cells[2 * i], next.screen.cells[2 * i + 1],
                           next.screen.blink_mode, next.blink_on);
  }
  start_view(em);
  if (view.known) {
    move_content(em, wanted);
    paint_changes(em, wanted);
  } else {
    paint_by_rows(em, wanted, true);
  }
  view.known = true;
  if (cursor_wanted) {
    move_to(em, em.at.x0 + next.cursor_column - 1, em.at.y0 + next.cursor_row - 1);
    if (view.cursor_shown != 1) out += "\x1b[?25h";
    view.cursor_shown = 1;
  }
  // Whatever ends the show next, the user's shell must not be left in the
  // line-drawing set.
  set_alternate(out, view.alternate, caps.glyphs, false);
  if (out.size() > unbracketed_frame_limit) {
    out.insert(0, "\x1b[?2026h");
    out += "\x1b[?2026l";
  }
  if (next.bells > 0) out += '\a';
}

void encode_console_text(const char* bytes, std::size_t count, std::uint8_t attribute, bool colour,
                         ColorDepth depth, std::string& out, const GlyphCaps& glyphs) {
  out.clear();
  if (colour) {
    out += "\x1b[0;";
    append_colour(out, depth, attribute & 0x0F, false);
    out += ';';
    append_colour(out, depth, (attribute >> 4) & 0x07, true);
    if (attribute & 0x80) out += ";5";
    out += 'm';
  }
  int alternate = 0;
  for (std::size_t i = 0; i < count; ++i) {
    auto byte = static_cast<std::uint8_t>(bytes[i]);
    bool control = byte == '\r' || byte == '\n' || byte == '\a' || byte == '\b';
    if (control) {
      out += static_cast<char>(byte);
    } else {
      append_glyph(out, alternate, glyphs, byte);
    }
  }
  set_alternate(out, alternate, glyphs, false);
  if (colour) out += "\x1b[0m";
}

}  // namespace korvel

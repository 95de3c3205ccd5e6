/*
 * Models a terminal that takes the bytes a program sends and keeps the resulting cells, cursor and
 * colours. Feeding bytes runs a parser that sends control bytes, escape sequences and UTF-8 text
 * to separate handlers, all of which change the same TerminalModel. Input outside the small
 * supported set is recorded as a fault and parsing goes on, so a test has to look at the faults as
 * well as at the cells. Rows and columns count from 0 inside the model and from 1 in the
 * sequences.
 */
#include "terminal_model.h"

#include <algorithm>

namespace korvel::test {
namespace {

// The colours a terminal set to the VGA palette shows for SGR 30-37 and
// 90-97, in ANSI order: black, red, green, yellow (brown), blue, magenta,
// cyan, white.
constexpr int ansi_rgb[16] = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

int xterm256_rgb(int n) {
  // Entries 16 to 231 form a 6 by 6 by 6 cube with levels 0, 95, 135, 175, 215 and 255. Entry 196
  // is 180 after the subtraction, which gives steps 5, 0, 0 and so 0xFF0000. The greys run from 8
  // at entry 232 to 238 at 255.
  if (n < 16) return ansi_rgb[n];
  if (n >= 232) {
    int grey = 8 + 10 * (n - 232);
    return grey << 16 | grey << 8 | grey;
  }
  n -= 16;
  auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
  return level(n / 36) << 16 | level(n / 6 % 6) << 8 | level(n % 6);
}

std::vector<int> split_numbers(std::string_view params) {
  // Starting with one zero means the result is never empty and an omitted number reads as 0: ""
  // gives {0} and "1;;5" gives {1, 0, 5}.
  std::vector<int> numbers{0};
  for (char ch : params) {
    if (ch == ';') {
      numbers.push_back(0);
    } else {
      numbers.back() = numbers.back() * 10 + (ch - '0');
    }
  }
  return numbers;
}

}  // namespace

// The size of touched is taken from grid, so the class must declare grid before it.
TerminalModel::TerminalModel(int width, int height)
    : columns(width),
      rows(height),
      grid(static_cast<std::size_t>(width * height)),
      touched(grid.size()) {}

const ModelCell& TerminalModel::at(int column, int row) const {
  return grid[static_cast<std::size_t>(row * columns + column)];
}

void TerminalModel::clear_touched() { std::fill(touched.begin(), touched.end(), false); }

// Encodes in one to three bytes, so c must not exceed U+FFFF. U+2588, for instance, becomes E2 96
// 88.
std::string utf8_of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

namespace {

// Lives for one feed only. Cursor, pen and modes carry over in the model, but a half-read sequence
// does not, so each feed has to contain whole sequences and characters.
struct Parser {
  TerminalModel& t;
  std::string_view in;
  std::size_t i = 0;

  void fault(const std::string& what) { t.faults.push_back(what); }

  void put(char32_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) fault("control character shown");
    // There is no automatic wrap. A glyph in the last column leaves x equal to columns, which is
    // allowed until another glyph follows without a cursor move.
    if (t.x >= t.columns || t.y >= t.rows) {
      fault("glyph written past the edge");
      return;
    }
    auto k = static_cast<std::size_t>(t.y * t.columns + t.x);
    t.grid[k] = {c, t.pen_fg, t.pen_bg};
    // Only written glyphs set this mark; erasing and shifting change cells without it.
    t.touched[k] = true;
    ++t.x;
  }

  void sgr(const std::vector<int>& n) {
    for (std::size_t k = 0; k < n.size(); ++k) {
      int v = n[k];
      bool extended = (v == 38 || v == 48) && k + 1 < n.size();
      // Everything that is not a foreground code points at the background here, which is harmless
      // for 0, 5 and unknown codes because their branches do not use the pointer.
      int* target = v == 38 || (v >= 30 && v <= 37) || (v >= 90 && v <= 97) ? &t.pen_fg : &t.pen_bg;
      if (v == 0) {
        t.pen_fg = t.pen_bg = default_colour;
        t.blink_attribute = false;
      } else if (v == 5) {
        t.blink_attribute = true;
      } else if (extended && n[k + 1] == 2 && k + 4 < n.size()) {
        *target = n[k + 2] << 16 | n[k + 3] << 8 | n[k + 4];
        // Skips the mode and the three primaries, which would otherwise be read as codes of their
        // own. 38;2;170;85;0 sets the foreground to 0xAA5500.
        k += 4;
      } else if (extended && n[k + 1] == 5 && k + 2 < n.size()) {
        *target = xterm256_rgb(n[k + 2]);
        k += 2;
      } else if ((v >= 30 && v <= 37) || (v >= 40 && v <= 47)) {
        *target = ansi_rgb[v % 10];
      } else if ((v >= 90 && v <= 97) || (v >= 100 && v <= 107)) {
        *target = ansi_rgb[8 + v % 10];
      } else {
        fault("unknown SGR " + std::to_string(v));
      }
    }
  }

  void private_mode(int mode, bool set) {
    if (mode == 2026) {
      // The depth may only be 0 or 1, so both a second begin and an end without a begin are
      // faults.
      t.sync_depth += set ? 1 : -1;
      if (t.sync_depth < 0 || t.sync_depth > 1) fault("unbalanced synchronized output");
    } else if (mode == 25) {
      t.cursor_visible = set;
    } else {
      fault("unknown private mode " + std::to_string(mode));
    }
  }

  void erase(int how) {
    if (how != 2) fault("unexpected ED");
    // Cleared cells take the current pen background, not the default one, and the cursor stays
    // where it is.
    std::fill(t.grid.begin(), t.grid.end(), ModelCell{U' ', default_colour, t.pen_bg});
  }

  ModelCell blank() const { return {U' ', default_colour, t.pen_bg}; }

  ModelCell* line(int row) { return &t.grid[static_cast<std::size_t>(row * t.columns)]; }

  // Insert (n > 0) or delete (n < 0) characters at the cursor, within its line.
  void shift_characters(int n) {
    if (t.x >= t.columns) return fault("character edit past the edge");
    ModelCell* row = line(t.y);
    if (n > 0) {
      n = std::min(n, t.columns - t.x);
      // The ranges overlap and move right, so the copy runs from the end; characters pushed past
      // the line's end are lost. With x at 78 of 80 columns, inserting 5 is cut to 2 and only
      // blanks the last two cells.
      std::copy_backward(row + t.x, row + t.columns - n, row + t.columns);
      std::fill(row + t.x, row + t.x + n, blank());
    } else {
      n = std::min(-n, t.columns - t.x);
      std::copy(row + t.x + n, row + t.columns, row + t.x);
      std::fill(row + t.columns - n, row + t.columns, blank());
    }
  }

  // Insert (n > 0) or delete (n < 0) lines at the cursor's row. The cursor
  // goes to the first column, as on the stricter terminals.
  void shift_lines(int n) {
    ModelCell* top = line(t.y);
    ModelCell* end = line(0) + t.grid.size();
    const int width = t.columns;
    // Counted in cells and limited to the rows from the cursor down, so neither copy can leave the
    // grid.
    int count = std::min(std::abs(n), t.rows - t.y) * width;
    if (n > 0) {
      std::copy_backward(top, end - count, end);
      std::fill(top, top + count, blank());
    } else {
      std::copy(top + count, end, top);
      std::fill(end - count, end, blank());
    }
    t.x = 0;
  }

  void move(char final_byte, int first, const std::vector<int>& n) {
    switch (final_byte) {
      case 'H':
        t.y = first - 1;
        // A missing or zero column means column 1.
        t.x = (n.size() > 1 ? std::max(n[1], 1) : 1) - 1;
        if (t.x >= t.columns || t.y >= t.rows) fault("cursor placed off the screen");
        break;
      case 'C':
        t.x = std::min(t.x + first, t.columns - 1);
        break;
      case 'D':
        // After a glyph in the last column x is one too high, so it is first brought back onto
        // that column: at x = 80 of 80, one step left gives 78.
        t.x = std::max(std::min(t.x, t.columns - 1) - first, 0);
        break;
      case 'A':
        t.y = std::max(t.y - first, 0);
        break;
      case 'B':
        t.y = std::min(t.y + first, t.rows - 1);
        break;
      case 'G':
        t.x = std::min(first, t.columns) - 1;
        break;
      case 'd':
        t.y = std::min(first, t.rows) - 1;
        break;
    }
  }

  void csi(std::string_view params, char final_byte) {
    bool is_private = !params.empty() && params[0] == '?';
    std::vector<int> n = split_numbers(is_private ? params.substr(1) : params);
    // A count of 0 or none means 1 for moves and edits. Modes, colours and erasing take the raw
    // numbers, where 0 has a meaning of its own.
    int first = std::max(n[0], 1);
    if (is_private && (final_byte == 'h' || final_byte == 'l')) {
      private_mode(n[0], final_byte == 'h');
    } else if (std::string_view("HCDABGd").find(final_byte) != std::string_view::npos) {
      move(final_byte, first, n);
    } else if (final_byte == '@' || final_byte == 'P') {
      shift_characters(final_byte == '@' ? first : -first);
    } else if (final_byte == 'L' || final_byte == 'M') {
      shift_lines(final_byte == 'L' ? first : -first);
    } else if (final_byte == 'm') {
      sgr(n);
    } else if (final_byte == 'J') {
      erase(n[0]);
    } else {
      fault(std::string("unknown CSI final ") + final_byte);
    }
  }

  void escape() {
    if (i < in.size() && in[i] == 'M') {
      ++i;
      // The model does not scroll: it records the fault and keeps the cursor in the top row.
      if (t.y == 0) fault("reverse index scrolled the screen");
      t.y = std::max(t.y - 1, 0);
      return;
    }
    if (i >= in.size() || in[i] != '[') {
      fault("escape that is not a CSI");
      return;
    }
    std::size_t start = ++i;
    // Parameter and intermediate bytes lie between 0x20 and 0x3F; the first byte outside that
    // range is taken as the final one.
    while (i < in.size() && static_cast<unsigned char>(in[i]) >= 0x20 &&
           static_cast<unsigned char>(in[i]) < 0x40) {
      ++i;
    }
    if (i >= in.size()) {
      fault("unfinished CSI");
      return;
    }
    csi(in.substr(start, i - start), in[i]);
    ++i;
  }

  char32_t utf8(unsigned char lead) {
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0) {
      fault("stray UTF-8 continuation byte");
      return U'?';
    }
    // Keeps the payload bits of the lead byte: with two bytes to follow the mask is 0x0F, so 0xE2
    // contributes 2.
    char32_t c = lead & (0x3F >> more);
    for (int k = 0; k < more && i < in.size(); ++k) {
      c = c << 6 | (static_cast<unsigned char>(in[i++]) & 0x3F);
    }
    return c;
  }

  void control(unsigned char b) {
    if (b == '\r') {
      t.x = 0;
    } else if (b == '\n') {
      if (t.y + 1 >= t.rows) fault("line feed scrolled the screen");
      // A line feed keeps the column; only a carriage return goes back to the first one.
      t.y = std::min(t.y + 1, t.rows - 1);
    } else if (b == '\b') {
      t.x = std::max(std::min(t.x, t.columns - 1) - 1, 0);
    } else if (b == '\a') {
      ++t.bells;
    } else if (b == 0x1B) {
      escape();
    } else {
      fault("control byte " + std::to_string(b));
    }
  }

  void run() {
    while (i < in.size()) {
      auto b = static_cast<unsigned char>(in[i++]);
      if (b < 0x20) {
        control(b);
      } else if (b < 0x80) {
        put(b == 0x7F ? 0x7F : b);
      } else {
        put(utf8(b));
      }
    }
  }
};

}  // namespace

void TerminalModel::feed(std::string_view bytes) {
  // The parser holds a reference to this model and a view of the bytes, so both have to stay valid
  // until run returns.
  Parser parser{*this, bytes};
  parser.run();
}

}  // namespace korvel::test

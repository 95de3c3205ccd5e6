/*
 * Interprets the bytes a program sends to a terminal and applies them to the model's grid, cursor
 * and pen. Each feed sets up a Parser whose run loop passes control bytes to control, which leads
 * through escape to csi, and passes characters to put, decoding UTF-8 first. What must last from
 * one feed to the next lives in the model; the Parser has only its position and the cut_off flag.
 * Trouble is noted as a fault and parsing goes on. When streaming, a sequence the input cuts off
 * waits in pending and is put before the next bytes.
 */
#include "tests/kit/terminal_model.h"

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

// The list starts with one 0, so there is a first number even for empty text, and a parameter left
// out reads as 0: "1;;3" gives 1, 0, 3.
std::vector<int> split_numbers(std::string_view params) {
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

// touched takes its size from grid, which works because grid is declared before it.
TerminalModel::TerminalModel(int width, int height)
    : columns(width),
      rows(height),
      grid(static_cast<std::size_t>(width * height)),
      touched(grid.size()) {}

// Cells are stored row by row and the position is not checked, so column and row must lie on the
// grid.
const ModelCell& TerminalModel::at(int column, int row) const {
  return grid[static_cast<std::size_t>(row * columns + column)];
}

void TerminalModel::clear_touched() { std::fill(touched.begin(), touched.end(), false); }

// n must be from 0 to 255. For 196 the cube index is 180, its steps are 5, 0, 0 and the colour is
// 0xFF0000; grey 232 is 0x080808.
int xterm256_rgb(int n) {
  if (n < 16) return ansi_rgb[n];
  if (n >= 232) {
    int grey = 8 + 10 * (n - 232);
    return grey << 16 | grey << 8 | grey;
  }
  n -= 16;
  auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
  return level(n / 36) << 16 | level(n / 6 % 6) << 8 | level(n % 6);
}

char32_t dec_graphics_glyph(char byte) {
  struct Pair {
    char byte;
    char32_t shown;
  };
  static constexpr Pair pairs[] = {
      {'`', U'\u25C6'}, {'a', U'\u2592'}, {'f', U'\u00B0'}, {'g', U'\u00B1'}, {'j', U'\u2518'},
      {'k', U'\u2510'}, {'l', U'\u250C'}, {'m', U'\u2514'}, {'n', U'\u253C'}, {'q', U'\u2500'},
      {'t', U'\u251C'}, {'u', U'\u2524'}, {'v', U'\u2534'}, {'w', U'\u252C'}, {'x', U'\u2502'},
      {'y', U'\u2264'}, {'z', U'\u2265'}, {'{', U'\u03C0'}, {'|', U'\u2260'}, {'}', U'\u00A3'},
      {'~', U'\u00B7'}};
  for (const Pair& pair : pairs) {
    if (pair.byte == byte) return pair.shown;
  }
  // Goes through unsigned char so that a byte above 0x7F does not turn into a huge value by sign
  // extension.
  return static_cast<char32_t>(static_cast<unsigned char>(byte));
}

// Stops at the right edge, so the text can be shorter than length.
std::string row_text(const TerminalModel& model, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length && c < model.columns; ++c) {
    const char32_t g = model.at(c, row).glyph;
    text.push_back(g >= 0x20 && g < 0x7F ? static_cast<char>(g) : '?');
  }
  return text;
}

namespace {

// Private modes the programs set that change nothing on the grid: autowrap,
// mouse reporting, the mouse's SGR encoding.
constexpr int quiet_private_modes[] = {7, 1000, 1002, 1003, 1006};

// Holds a reference to the model and a view of the input, so it must not outlive the feed that
// made it.
struct Parser {
  TerminalModel& t;
  std::string_view in;
  std::size_t i = 0;

  bool cut_off = false;  // the input ended inside a sequence

  // The cap keeps a badly garbled stream from piling up messages without end.
  void fault(const std::string& what) {
    if (t.faults.size() < TerminalModel::max_faults) t.faults.push_back(what);
  }

  // Keeps the sequence that began at start for the next feed when
  // streaming; true when it did.
  bool keep_unfinished(std::size_t start) {
    if (!t.streaming) return false;
    t.pending.assign(in.substr(start));
    // Moving to the end stops run; cut_off tells it that the value utf8 returns is not a glyph.
    i = in.size();
    cut_off = true;
    return true;
  }

  // The one place that marks cells as touched: erasing, shifting and switching screens do not.
  // There is no wrapping: after the last column x equals columns, and a further glyph is a fault
  // and is dropped.
  void put(char32_t c) {
    if (t.line_drawing && c >= 0x5F && c < 0x7F) c = dec_graphics_glyph(static_cast<char>(c));
    t.last_glyph = c;
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) fault("control character shown");
    if (t.x >= t.columns || t.y >= t.rows) {
      fault("glyph written past the edge");
      return;
    }
    auto k = static_cast<std::size_t>(t.y * t.columns + t.x);
    t.grid[k] = {c, t.pen_fg, t.pen_bg};
    t.touched[k] = true;
    ++t.x;
  }

  // One sequence may hold several codes, and an extended colour uses up its own arguments: after
  // 38;2;255;85;0 the index skips four, so that 2 or 0 is not taken as a code. The last digit
  // picks a palette entry: 33 gives entry 3, and 95 gives 8 + 5 = 13.
  void sgr(const std::vector<int>& n) {
    for (std::size_t k = 0; k < n.size(); ++k) {
      int v = n[k];
      bool extended = (v == 38 || v == 48) && k + 1 < n.size();
      // Anything that is not a foreground code points at the background here, which does no harm
      // for codes that set no colour.
      int* target = v == 38 || (v >= 30 && v <= 37) || (v >= 90 && v <= 97) ? &t.pen_fg : &t.pen_bg;
      if (v == 0) {
        t.pen_fg = t.pen_bg = default_colour;
        t.blink_attribute = false;
      } else if (v == 5) {
        t.blink_attribute = true;
      } else if (extended && n[k + 1] == 2 && k + 4 < n.size()) {
        *target = n[k + 2] << 16 | n[k + 3] << 8 | n[k + 4];
        k += 4;
      } else if (extended && n[k + 1] == 5 && k + 2 < n.size()) {
        *target = xterm256_rgb(n[k + 2]);
        k += 2;
      } else if ((v >= 30 && v <= 37) || (v >= 40 && v <= 47)) {
        *target = ansi_rgb[v % 10];
      } else if ((v >= 90 && v <= 97) || (v >= 100 && v <= 107)) {
        *target = ansi_rgb[8 + v % 10];
      } else {
        // A 38 or 48 without its full list of arguments ends here too.
        fault("unknown SGR " + std::to_string(v));
      }
    }
  }

  void private_mode(int mode, bool set) {
    if (mode == 2026) {
      if (!set && t.sync_depth == 0) {
        // A terminal ignores an end outside an update: what follows shows at once.
        fault("unbalanced synchronized output");
        return;
      }
      // A begin inside an open update is a fault but still counts, so it takes as many ends to
      // complete the one update.
      t.sync_depth += set ? 1 : -1;
      if (t.sync_depth > 1) fault("unbalanced synchronized output");
      if (!set && t.sync_depth == 0) ++t.updates;
    } else if (mode == 25) {
      t.cursor_visible = set;
    } else if (mode == 1049) {
      // The other screen, blank on the way in; the way out shows the main
      // screen again, as it was, with the cursor where it stood.
      if (set && t.main_grid.empty()) {
        // A filled main_grid is also the mark that the other screen is showing, so entering or
        // leaving twice changes nothing. The cursor stays put on entry: "other" sent after "main"
        // starts in column 4.
        t.main_grid = t.grid;
        t.main_x = t.x;
        t.main_y = t.y;
        std::fill(t.grid.begin(), t.grid.end(), ModelCell{});
      } else if (!set && !t.main_grid.empty()) {
        t.grid = std::move(t.main_grid);
        // A moved-from vector has no promised content, and this one must be empty to mean that the
        // main screen shows.
        t.main_grid.clear();
        t.x = t.main_x;
        t.y = t.main_y;
      }
    } else if (std::find(std::begin(quiet_private_modes), std::end(quiet_private_modes), mode) ==
               std::end(quiet_private_modes)) {
      fault("unknown private mode " + std::to_string(mode));
    }
  }

  ModelCell blank() const { return {U' ', default_colour, t.pen_bg}; }

  // The cursor's index in the grid, pulled back onto it: with 80 columns, x = 80 and y = 1 give 80
  // + 79 = 159.
  std::size_t here() const {
    return static_cast<std::size_t>(std::min(t.y, t.rows - 1) * t.columns +
                                    std::min(t.x, t.columns - 1));
  }

  // ED (whole screen) and EL (the cursor's line): 0 from the cursor on, 1 up
  // to it, 2 all.
  void erase(char final_byte, int how) {
    const std::size_t line_start = static_cast<std::size_t>(std::min(t.y, t.rows - 1) * t.columns);
    const std::size_t begin = final_byte == 'J' ? 0 : line_start;
    const std::size_t end = final_byte == 'J' ? t.grid.size() : line_start + t.columns;
    // The range runs from from up to but not including to. With x = 2, mode 1 on a line clears
    // columns 0 to 2, the cursor's cell included.
    const std::size_t from = how == 0 ? here() : begin;
    const std::size_t to = how == 1 ? here() + 1 : end;
    // An unknown mode is noted and then clears everything, as 2 does.
    if (how > 2) fault(std::string("unknown erase ") + final_byte + " " + std::to_string(how));
    std::fill(t.grid.begin() + static_cast<std::ptrdiff_t>(from),
              t.grid.begin() + static_cast<std::ptrdiff_t>(to), blank());
  }

  // ECH: n blanks from the cursor, within its line.
  void erase_characters(int n) {
    if (t.x >= t.columns) return fault("character erase past the edge");
    ModelCell* row = line(t.y);
    std::fill(row + t.x, row + std::min(t.x + n, t.columns), blank());
  }

  // REP: the last glyph drawn, n more times.
  void repeat_last(int n) {
    // Going through put moves the cursor and checks the edge for each copy: "ab" repeated 3 times
    // leaves "abbbb".
    for (int k = 0; k < n; ++k) put(t.last_glyph);
  }

  ModelCell* line(int row) { return &t.grid[static_cast<std::size_t>(row * t.columns)]; }

  // Insert (n > 0) or delete (n < 0) characters at the cursor, within its line.
  void shift_characters(int n) {
    if (t.x >= t.columns) return fault("character edit past the edge");
    ModelCell* row = line(t.y);
    if (n > 0) {
      n = std::min(n, t.columns - t.x);
      // Source and target overlap, so the copy to the right must run backwards or it would
      // overwrite cells not yet moved. With 10 columns, x = 2 and n = 3, columns 2 to 6 go to 5 to
      // 9 and 2 to 4 become blank.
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
    // Counted in cells, not lines, and limited to the rows below and including the cursor's: 9
    // lines at y = 20 of 25 rows of 80 make 5 * 80 = 400. Rows lie end to end, so one copy moves
    // them all.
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

  // first is at least 1. Only H may leave the cursor off the screen, which is a fault; the other
  // moves stop at the edges they head for.
  void move(char final_byte, int first, const std::vector<int>& n) {
    switch (final_byte) {
      case 'H':
        t.y = first - 1;
        t.x = (n.size() > 1 ? std::max(n[1], 1) : 1) - 1;
        if (t.x >= t.columns || t.y >= t.rows) fault("cursor placed off the screen");
        break;
      case 'C':
        t.x = std::min(t.x + first, t.columns - 1);
        break;
      case 'D':
        // Counts from the last column when the cursor stands after it: 80 columns, x = 80 and a
        // step of 1 give 78.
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
    // For counts and positions a missing number or 0 means 1. Erase modes and private modes take
    // n[0] instead, since 0 is a value of its own there.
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
    } else if (final_byte == 'J' || final_byte == 'K') {
      erase(final_byte, n[0]);
    } else if (final_byte == 'X') {
      erase_characters(first);
    } else if (final_byte == 'b') {
      repeat_last(first);
    } else if (final_byte == 't' || final_byte == 'c' || final_byte == 'h' || final_byte == 'l') {
      // Window operations, a device query and ANSI modes: nothing on the grid.
    } else {
      fault(std::string("unknown CSI final ") + final_byte);
    }
  }

  void escape() {
    // i is already past the ESC, so start steps back to it and pending gets the whole sequence.
    const std::size_t start = i - 1;
    if (i >= in.size()) {
      if (!keep_unfinished(start)) fault("unfinished escape");
      return;
    }
    if (in[i] == '(' || in[i] == ')') {
      if (i + 1 >= in.size()) {
        if (!keep_unfinished(start)) fault("unfinished charset designation");
        return;
      }
      // Only G0 is tracked; a designation of G1 with ')' is skipped over.
      if (in[i] == '(') t.line_drawing = in[i + 1] == '0';
      i += 2;
      return;
    }
    if (in[i] == '7' || in[i] == '8' || in[i] == '=' || in[i] == '>') {
      ++i;  // cursor save and restore, keypad modes: nothing on the grid
      return;
    }
    if (in[i] == 'M') {
      ++i;
      if (t.y == 0) fault("reverse index scrolled the screen");
      t.y = std::max(t.y - 1, 0);
      return;
    }
    if (in[i] != '[') {
      // i stays on the byte after the ESC, so run handles it next as ordinary input.
      fault("escape that is not a CSI");
      return;
    }
    const std::size_t params = ++i;
    // Parameter and intermediate bytes are 0x20 to 0x3F; the first byte outside that range is the
    // final one.
    while (i < in.size() && static_cast<unsigned char>(in[i]) >= 0x20 &&
           static_cast<unsigned char>(in[i]) < 0x40) {
      ++i;
    }
    if (i >= in.size()) {
      if (!keep_unfinished(start)) fault("unfinished CSI");
      return;
    }
    csi(in.substr(params, i - params), in[i]);
    ++i;
  }

  char32_t utf8(unsigned char lead) {
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0) {
      fault("stray UTF-8 continuation byte");
      return U'?';
    }
    // Without streaming, the bytes at hand are decoded as they are: E2 94 alone gives 0x94, which
    // put reports as a control character.
    if (i + static_cast<std::size_t>(more) > in.size() && keep_unfinished(i - 1)) return 0;
    // The mask strips the length bits from the lead byte. For E2 94 80 it leaves 2, then 0x94,
    // then 0x2500.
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
      // The grid is never scrolled: on the last row a line feed is a fault and the cursor stays.
      // The column is kept, too.
      if (t.y + 1 >= t.rows) fault("line feed scrolled the screen");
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
        const char32_t c = utf8(b);
        // The 0 returned for a character cut off must not be drawn; its bytes are already in
        // pending.
        if (!cut_off) put(c);
      }
    }
  }
};

}  // namespace

void TerminalModel::feed(std::string_view bytes) {
  if (pending.empty()) {
    Parser parser{*this, bytes};
    parser.run();
    return;
  }
  const std::string joined = std::move(pending) + std::string(bytes);
  // Emptied before parsing, because the parser may store a new unfinished tail here. joined is a
  // local that outlives the parser, which only views it: "ESC [ 3" kept from before and "1m" now
  // are read as one sequence.
  pending.clear();
  Parser parser{*this, joined};
  parser.run();
}

}  // namespace korvel::test

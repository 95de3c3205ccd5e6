// Casts replayed through libvterm, a terminal emulator of its own, set to
// the VGA palette.
#include <fstream>
#include <sstream>

#include "platform/pc.h"
#include "screen/cp437.h"
#include "terminal_codec/presenter.h"
#include "tests/export/tools/cast_reader.h"
#include "tests/export/tools/checks.h"
#include "tests/kit/vga_palette.h"
#include "tests/kit/vterm_terminal.h"

namespace korvel::test {

namespace {

// A terminal set to the VGA palette.
struct Terminal {
  test::VtermTerminal t;
  // The size is the cast's own, rows first, so the replayed output wraps and positions as it did
  // when recorded.
  Terminal(int rows, int columns) {
    test::open_vterm(t, rows, columns);
    test::use_vga_palette(t);
  }
  ~Terminal() { test::close_vterm(t); }
  // The destructor closes t, so a copy would close the same terminal twice.
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  void feed(const std::string& bytes) { test::feed_vterm(t, bytes); }
};

// The PC colour nearest to what the terminal shows (the 256-colour cube
// only comes close to the VGA colours).
int nearest_pc_colour(int shown) {
  int best = 0;
  // A negative distance means nothing has been compared yet, so colour 0 is taken first whatever
  // its distance.
  long best_distance = -1;
  for (int c = 0; c < 16; ++c) {
    const int rgb = test::vga_rgb[c];
    const long dr = (rgb >> 16 & 0xFF) - (shown >> 16 & 0xFF),
               dg = (rgb >> 8 & 0xFF) - (shown >> 8 & 0xFF), db = (rgb & 0xFF) - (shown & 0xFF);
    // Squared distance in RGB: a shown 0xAF5F00 is 5*5 + 10*10 + 0 = 125 away from an entry
    // 0xAA5500. On a tie the lower colour number stays.
    const long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) best = c, best_distance = distance;
  }
  return best;
}

// One cell as the terminal shows it, with colours already turned into PC numbers 0 to 15 so that
// they compare directly with a DrawnCell.
struct Shown {
  char32_t glyph;
  int fg;
  int bg;
};

// The 80 x 25 screen sits centred on a larger terminal.
Shown shown_cell(const Terminal& t, const CastRecord& cast, int index) {
  // On a terminal of 100 x 30 the screen starts at row 2, column 10, so index 85 (row 1, column 5)
  // is read at row 3, column 15, all from 0.
  const test::VtermCell cell =
      test::vterm_cell(t.t, (cast.height - screen_rows) / 2 + index / screen_columns,
                       (cast.width - screen_columns) / 2 + index % screen_columns);
  int fg = cell.fg_rgb, bg = cell.bg_rgb;
  // Reverse video is a flag beside the colours, so they are swapped here to get what is seen.
  if (cell.reverse) std::swap(fg, bg);
  return {cell.glyph, nearest_pc_colour(fg), nearest_pc_colour(bg)};
}

// A blinking glyph may be in either phase when the marker comes.
bool matches(const Shown& shown, std::uint8_t character, std::uint8_t attribute, int blink_mode) {
  const DrawnCell on = drawn_cell(character, attribute, blink_mode, true);
  const DrawnCell off = drawn_cell(character, attribute, blink_mode, false);
  for (const DrawnCell& d : {on, off}) {
    if (shown.bg != d.bg) continue;
    // A blank shows no foreground, so only its background has to agree; a no-break space looks the
    // same and counts as one.
    if (d.glyph == ' ' && (shown.glyph == U' ' || shown.glyph == 0xA0)) return true;
    if (shown.glyph == cp437_code_point(d.glyph) && shown.fg == d.fg) return true;
  }
  return false;
}

// Index of the first cell that differs from the snapshot, or -1 when all agree. cells holds a
// character and an attribute byte for each cell, so the caller must check its size first.
int first_difference(const Terminal& t, const CastRecord& cast, const std::string& cells) {
  // The blink mode is not in the snapshot, so both are tried. One mode has to fit the whole
  // screen: cells that fit only mode 1 beside cells that fit only mode 0 are a difference.
  for (int mode : {1, 0}) {
    int wrong = -1;
    for (int i = 0; i < screen_cells && wrong < 0; ++i) {
      if (!matches(shown_cell(t, cast, i), static_cast<std::uint8_t>(cells[2 * i]),
                   static_cast<std::uint8_t>(cells[2 * i + 1]), mode))
        wrong = i;
    }
    if (wrong < 0) return -1;
    // The index reported is the one found in mode 0, even if mode 1 agreed further down the
    // screen.
    if (mode == 0) return wrong;
  }
  return -1;
}

bool load_cast(const std::string& path, CastRecord& cast, std::string& message) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  if (!in.good() && !in.eof()) return message = path + ": cannot be read", false;
  std::string error;
  if (read_cast(all.str(), cast, error)) return true;
  message = path + ": " + error;
  return false;
}

}  // namespace

// One terminal is fed the whole cast in order, so each marker is compared with the sum of all
// output before it.
int check_cast_replay(const std::string& path, const std::string& folder, std::string& message) {
  CastRecord cast;
  if (!load_cast(path, cast, message)) return 1;
  Terminal terminal(cast.height, cast.width);
  int markers = 0;
  // Points into cast.events, which must not change while the loop runs.
  const CastRecord::Event* marker = nullptr;
  for (const CastRecord::Event& event : cast.events) {
    // A player seeking to a marker plays every event up to its time.
    if (event.code == 'o' && marker != nullptr && event.at <= marker->at) {
      // Output with the marker's own time is fine before the marker in the file, but not after it.
      message = "output at the time of marker " + marker->data +
                " comes after it: a player seeking to the marker shows the next screen";
      return 1;
    }
    if (event.code == 'o') terminal.feed(event.data);
    if (event.code != 'm') continue;
    marker = &event;
    ++markers;
    std::ifstream in(folder + "/" + event.data + ".cells", std::ios::binary);
    std::string cells((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A snapshot file that cannot be opened reads as empty and is caught by this size check too.
    if (cells.size() != screen_bytes) return message = "no snapshot for marker " + event.data, 2;
    const int wrong = first_difference(terminal, cast, cells);
    if (wrong >= 0) {
      // Counted from 1 for the reader: index 85 is row 2, column 6.
      message = "marker " + event.data + ": row " + std::to_string(wrong / 80 + 1) + ", column " +
                std::to_string(wrong % 80 + 1) + " differs from its snapshot";
      return 1;
    }
  }
  message = std::to_string(markers) + " markers replay to their snapshots";
  // A cast without a single marker fails, since nothing in it was compared.
  return markers > 0 ? 0 : 1;
}

namespace {

// The terminal's text, rows without their trailing blanks, as tmux prints a
// pane.
std::string screen_text(const Terminal& terminal, const CastRecord& cast) {
  // Covers the whole terminal, margins around the centred screen included, and gives one line per
  // row even when the row is blank.
  std::string text;
  for (int row = 0; row < cast.height; ++row) {
    std::string line;
    for (int column = 0; column < cast.width; ++column) {
      const char32_t cp = test::vterm_cell(terminal.t, row, column).glyph;
      // A glyph with no CP437 byte, or an empty cell, becomes a blank.
      const int byte = cp437_from_unicode(cp);
      line += byte <= 0 ? std::string(" ") : cp437_utf8(static_cast<std::uint8_t>(byte));
    }
    // In a row of blanks nothing is found: npos + 1 wraps to 0 and the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

// The first row where two texts differ, from 1.
int first_differing_row(const std::string& a, const std::string& b) {
  int row = 1;
  // Each newline passed in the common part adds one, so "ab\ncd" and "ab\nce" differ in row 2. If
  // one text is the start of the other, the row is where the shorter one ends.
  for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) row += a[i] == '\n';
  return row;
}

}  // namespace

int print_cast_screen(const std::string& path, const std::string& marker, std::string& message) {
  CastRecord cast;
  if (!load_cast(path, cast, message)) return 1;
  Terminal terminal(cast.height, cast.width);
  bool found = false;
  for (const CastRecord::Event& event : cast.events) {
    // Stops at the first marker of this name, before any later output can change the screen.
    if (event.code == 'm' && event.data == marker) {
      found = true;
      break;
    }
    if (event.code == 'o') terminal.feed(event.data);
  }
  if (!found) {
    message = path + ": no marker " + marker;
    return 1;
  }
  const std::string text = screen_text(terminal, cast);
  // The screen goes straight to standard output and message stays empty, so main prints nothing
  // after it.
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

// A pane is taken a moment after its marker: a blink phase may have come in
// between, so any screen from the marker to the next one will do.
int check_pane_in_cast(const std::string& path, const std::string& marker,
                       const std::string& pane_path, std::string& message) {
  CastRecord cast;
  if (!load_cast(path, cast, message)) return 1;
  std::ifstream in(pane_path, std::ios::binary);
  const std::string pane((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return message = pane_path + ": cannot be read", 2;
  Terminal terminal(cast.height, cast.width);
  bool after_marker = false;
  std::string at_marker;
  int outputs = 0;
  for (const CastRecord::Event& event : cast.events) {
    // Tested before the name, so a second marker with the same name also ends the search.
    if (event.code == 'm' && after_marker) break;
    if (event.code == 'm' && event.data == marker) {
      after_marker = true;
      // Kept for the failure message, because the terminal moves on with later output.
      at_marker = screen_text(terminal, cast);
      if (at_marker == pane) return message = pane_path + " is the screen at " + marker, 0;
    }
    if (event.code != 'o') continue;
    terminal.feed(event.data);
    // Output before the marker is still fed, as it builds the screen, but is neither counted nor
    // compared.
    if (!after_marker) continue;
    ++outputs;
    if (screen_text(terminal, cast) == pane) {
      message =
          pane_path + " is the screen " + std::to_string(outputs) + " outputs after " + marker;
      return 0;
    }
  }
  if (!after_marker) return message = path + ": no marker " + marker, 1;
  // The row is found against the screen at the marker itself, even if a later screen came closer
  // to the pane.
  message = pane_path + ": row " + std::to_string(first_differing_row(pane, at_marker)) +
            " differs from the screen at " + marker +
            ", and no later screen before the next marker is it";
  return 1;
}

}  // namespace korvel::test

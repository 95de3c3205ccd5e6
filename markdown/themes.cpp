/*
 * Paints a slide's 80 x 25 background as character and attribute pairs and picks the colours its
 * text is written in. theme_background clears a Screen, lets the theme's painter cover it and add
 * the text panel, and draws the title last, because the letters keep the background colour already
 * under them. The painters place their panel from the same two windows that the title bands must
 * stay clear of, so windows, boxes and bands have to change together. Title lettering goes through
 * title_rows, which tries the theme's fonts by way of the shared FontCache and ends in plain
 * letters.
 */
#include "markdown/themes.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "screen/cp437.h"

namespace korvel::markdown {
namespace {

constexpr int columns = 80, rows = 25;

// Columns and rows count from 1 and a cell takes two bytes, character then attribute: column 80,
// row 25 lands on bytes 3998 and 3999. Positions off the screen are dropped, so painters may draw
// past an edge.
void put(Screen& s, int column, int row, std::uint8_t character, std::uint8_t attr) {
  if (column < 1 || column > columns || row < 1 || row > rows) return;
  std::size_t at = static_cast<std::size_t>(((row - 1) * columns + column - 1) * 2);
  s.cells[at] = character;
  s.cells[at + 1] = attr;
}

// Unlike put, this does no range check, so the caller must have tested the position first.
std::uint8_t attr_at(const Screen& s, int column, int row) {
  return s.cells[static_cast<std::size_t>(((row - 1) * columns + column - 1) * 2 + 1)];
}

void fill(Screen& s, int left, int top, int right, int bottom, std::uint8_t character,
          std::uint8_t attr) {
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) put(s, c, r, character, attr);
  }
}

// A frame with its inside filled; `d` picks the double lines.
void panel(Screen& s, int left, int top, int right, int bottom, bool d, std::uint8_t border,
           std::uint8_t inside) {
  fill(s, left + 1, top + 1, right - 1, bottom - 1, ' ', inside);
  const std::uint8_t h = d ? 0xCD : 0xC4, v = d ? 0xBA : 0xB3;
  for (int c = left + 1; c < right; ++c) put(s, c, top, h, border), put(s, c, bottom, h, border);
  for (int r = top + 1; r < bottom; ++r) put(s, left, r, v, border), put(s, right, r, v, border);
  put(s, left, top, d ? 0xC9 : 0xDA, border);
  put(s, right, top, d ? 0xBB : 0xBF, border);
  put(s, left, bottom, d ? 0xC8 : 0xC0, border);
  put(s, right, bottom, d ? 0xBC : 0xD9, border);
}

// The shadow a panel casts to its right and below: the cells keep their
// characters, darkened.
void shadow(Screen& s, int left, int top, int right, int bottom) {
  // Must run after the background is painted, since it reads the characters it darkens. The shadow
  // starts one row below the panel's top and two columns in from its left, which gives the offset
  // look. The bounds are tested here as well as in put because the old character is read before
  // put is called.
  for (int r = top + 1; r <= bottom + 1; ++r) {
    for (int c = right + 1; c <= right + 2; ++c) {
      if (c <= columns && r <= rows)
        put(s, c, r, s.cells[static_cast<std::size_t>(((r - 1) * 80 + c - 1) * 2)], 0x08);
    }
  }
  for (int c = left + 2; c <= right + 2; ++c) {
    // Row bottom + 1 has the zero-based index bottom, hence no - 1 in the offset.
    if (bottom + 1 <= rows && c <= columns)
      put(s, c, bottom + 1, s.cells[static_cast<std::size_t>((bottom * 80 + c - 1) * 2)], 0x08);
  }
}

// The panel's box around a window: one cell of border around the text and
// its page label.
struct Box {
  int left, top, right, bottom;
};
Box box_of(const Window& w) {
  // Two columns on each side hold the border and a blank; below the text come a row for the page
  // label and then the border. The content window at row 8, column 6, 14 x 70, gives columns 4 to
  // 77 and rows 7 to 23.
  return {w.left - 2, w.top - 1, w.left + w.width + 1, w.top + w.lines + 1};
}

// A small deterministic scatter, the same for every slide of a deck.
unsigned scatter(int c, int r) {
  // Depends on the position alone, with no seed or stored state, so repainting gives the same
  // picture. On this screen the sum stays near 3.3 million, well inside an int.
  unsigned x = static_cast<unsigned>(c * 7919 + r * 104729);
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  return x ^ (x >> 15);
}

void paint_blue(Screen& s, bool title_slide) {
  fill(s, 1, 1, columns, rows, 0xB0, 0x19);
  Box b = box_of(title_slide ? title_slide_window() : content_window());
  // On a content slide the title band is cleared out of the shade and closed by a double line on
  // row 6, just above the panel's top at row 7.
  if (!title_slide) fill(s, 1, 1, columns, 6, ' ', 0x1F);
  if (!title_slide) fill(s, 1, 6, columns, 6, 0xCD, 0x1B);
  shadow(s, b.left, b.top, b.right, b.bottom);
  panel(s, b.left, b.top, b.right, b.bottom, true, 0x1B, 0x17);
}

void paint_night(Screen& s, bool title_slide) {
  fill(s, 1, 1, columns, rows, ' ', 0x07);
  static constexpr std::uint8_t stars[] = {'.', 0xF9, 0xFA, '*', '+', 0xF9, '.', 0xFA};
  static constexpr std::uint8_t shades[] = {0x08, 0x08, 0x07, 0x09, 0x0F, 0x08, 0x03, 0x07};
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      unsigned x = scatter(c, r);
      // About one cell in 23 gets a star. Its shape and its shade come from different bits of the
      // same number, so they vary separately.
      if (x % 23 == 0) put(s, c, r, stars[(x >> 8) % 8], shades[(x >> 12) % 8]);
    }
  }
  Box b = box_of(title_slide ? title_slide_window() : content_window());
  panel(s, b.left, b.top, b.right, b.bottom, false, 0x08, 0x07);
}

void paint_paper(Screen& s, bool title_slide) {
  fill(s, 1, 1, columns, rows, 0xB1, 0x13);
  if (!title_slide) fill(s, 1, 1, columns, 6, ' ', 0x30);
  Box b = box_of(title_slide ? title_slide_window() : content_window());
  shadow(s, b.left, b.top, b.right, b.bottom);
  panel(s, b.left, b.top, b.right, b.bottom, false, 0x78, 0x70);
}

void paint_green(Screen& s, bool title_slide) {
  fill(s, 1, 1, columns, rows, ' ', 0x02);
  // Order matters here: dots go on every odd row, the title band then wipes them from the top six
  // rows, and the edge bars overwrite rows 1 and 25 last.
  for (int r = 1; r <= rows; r += 2) fill(s, 1, r, columns, r, 0xFA, 0x00 | 0x08);
  if (!title_slide) fill(s, 1, 1, columns, 6, ' ', 0x02);
  fill(s, 1, 1, columns, 1, 0xDC, 0x02);
  fill(s, 1, rows, columns, rows, 0xDF, 0x02);
  Box b = box_of(title_slide ? title_slide_window() : content_window());
  panel(s, b.left, b.top, b.right, b.bottom, false, 0x0A, 0x02);
}

void paint_sunset(Screen& s, bool title_slide) {
  // The sky in half blocks from violet through red to gold, over a dark sea.
  static constexpr int sky[] = {1, 5, 5, 13, 4, 4, 12, 12, 6, 6, 6, 6};
  for (int r = 1; r <= 12; ++r) {
    // In the upper half block the foreground colours the top half and the background the bottom
    // half, so each row shows two steps of the sky. Bit 3 of the lower colour moves up to bit 7:
    // row 3 has upper 5 and lower 13, giving 0xD5. The min keeps row 12 inside the 12 entries.
    int upper = sky[(r - 1)], lower = sky[std::min(r, 11)];
    std::uint8_t attr = static_cast<std::uint8_t>(upper | (lower & 7) << 4 | (lower & 8) << 4);
    fill(s, 1, r, columns, r, 0xDF, attr);
  }
  for (int r = 13; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      unsigned x = scatter(c, r);
      // Attribute 0x11 is blue on blue, so a wave shows only where the number divides by both 5
      // and 3.
      put(s, c, r, x % 5 == 0 ? 0xF7 : ' ', x % 3 == 0 ? 0x19 : 0x11);
    }
  }
  // The sun, half set.
  for (int r = 9; r <= 12; ++r) {
    // The disc widens downwards, from columns 36-44 on row 9 to 24-56 on row 12. A content slide's
    // panel, painted afterwards, covers these rows; the title slide's panel starts at row 13 and
    // leaves the sun in view.
    int half = (r - 8) * 4;
    for (int c = 40 - half; c <= 40 + half; ++c) put(s, c, r, 0xDB, 0x0E);
  }
  Box b = box_of(title_slide ? title_slide_window() : content_window());
  panel(s, b.left, b.top, b.right, b.bottom, true, 0x0C, 0x07);
}

// A failed load is stored as an empty optional, so the file is not tried again. The one
// missing_reported flag serves the whole cache: after the first failure, other missing fonts add
// no warning. The returned pointer stays good while more fonts are added, because map entries do
// not move.
const FigletFont* font_named(const char* name, FontCache& fonts, std::vector<Warning>& warnings) {
  auto found = fonts.loaded.find(name);
  if (found == fonts.loaded.end()) {
    FigletFont font;
    std::string error;
    bool ok = load_figlet(name, font, error);
    if (!ok && !fonts.missing_reported) {
      fonts.missing_reported = true;
      warnings.push_back({0, "the FIGlet font " + error +
                                 " (Debian's figlet and toilet-fonts packages ship it): titles "
                                 "are drawn in another font or in plain letters"});
    }
    found =
        fonts.loaded.emplace(name, ok ? std::optional<FigletFont>(std::move(font)) : std::nullopt)
            .first;
  }
  return found->second ? &*found->second : nullptr;
}

// The text set in the font, blank rows above and below taken off; empty
// when a letter is missing or it is wider than `width`.
std::vector<std::string> set_fitting(const FigletFont& font, std::u32string_view text, int width) {
  std::vector<std::string> set = set_in_figlet(font, text);
  while (!set.empty() && set.back().find_first_not_of(' ') == std::string::npos) set.pop_back();
  while (!set.empty() && set.front().find_first_not_of(' ') == std::string::npos)
    set.erase(set.begin());
  // Trailing blanks come off before the width is measured, so padding in the font cannot make a
  // title count as too wide. Leading blanks do count.
  for (std::string& row : set) {
    std::size_t end = row.find_last_not_of(' ');
    row.resize(end == std::string::npos ? 0 : end + 1);
    if (static_cast<int>(row.size()) > width) return {};
  }
  return set;
}

// The title's rows of cells (code page 437), in the first of the theme's
// fonts that has every letter and fits in `width` x `height`, on one line or
// split at a blank into two; the plain title when none does.
std::vector<std::string> title_rows(const Theme& theme, const std::string& title, int width,
                                    int height, FontCache& fonts, std::vector<Warning>& warnings) {
  // The fonts are looked up by Unicode code point, while the title holds one code page 437 byte
  // per character.
  std::u32string text;
  for (char c : title) text += cp437_code_point(static_cast<std::uint8_t>(c));
  for (const char* name : theme.fonts) {
    if (name == nullptr) continue;
    const FigletFont* font = font_named(name, fonts, warnings);
    if (font == nullptr) continue;
    std::vector<std::string> set = set_fitting(*font, text, width);
    if (!set.empty() && static_cast<int>(set.size()) <= height) return set;
    // Two lines, split at the blank nearest the middle.
    std::size_t best = std::u32string::npos;
    for (std::size_t k = 0; k < text.size(); ++k) {
      if (text[k] != ' ') continue;
      auto off = [&](std::size_t at) {
        return at > text.size() / 2 ? at - text.size() / 2 : text.size() / 2 - at;
      };
      // The strict comparison keeps the earlier blank on a tie. For "ab cd ef" the middle is 4 and
      // the blanks are at 2 and 5, so it splits into "ab cd" and "ef".
      if (best == std::u32string::npos || off(k) < off(best)) best = k;
    }
    if (best == std::u32string::npos) continue;
    std::vector<std::string> top =
        set_fitting(*font, std::u32string_view(text).substr(0, best), width);
    std::vector<std::string> bottom =
        set_fitting(*font, std::u32string_view(text).substr(best + 1), width);
    // The extra 1 is the blank row between the parts: a height of 5 leaves them 4 rows together, a
    // height of 9 leaves 8.
    if (top.empty() || bottom.empty() || static_cast<int>(top.size() + bottom.size() + 1) > height)
      continue;
    // Each line centred on its own.
    std::vector<std::string> both;
    // The padding becomes part of the rows, so the two lines keep their offset when draw_title
    // moves them as one block. The subtraction cannot wrap, as set_fitting has rejected rows wider
    // than the width.
    auto centre = [&](const std::vector<std::string>& part) {
      std::size_t w = 0;
      for (const std::string& r : part) w = std::max(w, r.size());
      for (const std::string& r : part)
        both.push_back(std::string((static_cast<std::size_t>(width) - w) / 2, ' ') + r);
    };
    centre(top);
    both.push_back("");
    centre(bottom);
    return both;
  }
  // Plain letters, spaced out when there is room.
  if (2 * title.size() <= static_cast<std::size_t>(width)) {
    std::string spaced;
    for (char c : title) spaced += std::string(spaced.empty() ? "" : " ") + c;
    return {spaced};
  }
  std::string plain = title.size() > static_cast<std::size_t>(width)
                          ? title.substr(0, static_cast<std::size_t>(width - 3)) + "..."
                          : title;
  return {plain};
}

void draw_title(Screen& s, const std::vector<std::string>& rows_of_title, int top, int bottom,
                std::uint8_t attr) {
  const int height = static_cast<int>(rows_of_title.size());
  // Centres the rows between top and bottom, both included: 3 rows in band 1 to 5 start at row 2.
  int first = top + (bottom - top + 1 - height) / 2;
  // The rows stand as one block, centred by the widest.
  int block = 0;
  for (const std::string& row : rows_of_title) {
    std::size_t end = row.find_last_not_of(' ');
    block = std::max(block, end == std::string::npos ? 0 : static_cast<int>(end + 1));
  }
  const int left = 1 + (columns - block) / 2;
  for (int r = 0; r < height; ++r) {
    const std::string& row = rows_of_title[static_cast<std::size_t>(r)];
    std::size_t end = row.find_last_not_of(' ');
    int width = end == std::string::npos ? 0 : static_cast<int>(end + 1);
    for (int k = 0; k < width; ++k) {
      auto c = static_cast<std::uint8_t>(row[static_cast<std::size_t>(k)]);
      if (c == ' ' || c == 0xB0) continue;  // the background shows through
      int column = left + k, line = first + r;
      // Needed before attr_at, which would otherwise read outside the cells.
      if (line < 1 || line > rows) continue;
      // The letters take the theme's colour over the background's own.
      std::uint8_t under = attr_at(s, column, line);
      // Only the low four bits of the theme's attribute are used: 0x01 over a band of 0x30 gives
      // 0x31.
      put(s, column, line, c, static_cast<std::uint8_t>((under & 0xF0) | (attr & 0x0F)));
    }
  }
}

}  // namespace

// The values are matched to Theme's fields by position, so a new field needs a value at the same
// place in every entry. An ink with one number keeps the window's background; the one with two is
// code_block. The high half of text_attr and the text ink must agree with the inside attribute the
// painter gives its panel, or text would stand on another colour than the panel around it.
const Theme themes[] = {
    {"blue",
     "grey on blue in a double frame over a blue shade, yellow titles",
     {"pagga.tlf", "small.flf", nullptr},
     0x17,
     0x0E,
     {7},
     {{14}, {11}, {15}},
     {15},
     {11},
     {8},
     {10},
     {10, 0},
     {11},
     {3},
     {3},
     {14},
     {3},
     paint_blue},
    {"night",
     "grey on black under a starry sky, cyan titles",
     {"future.tlf", "small.flf", nullptr},
     0x07,
     0x0B,
     {7},
     {{11}, {14}, {15}},
     {15},
     {13},
     {8},
     {14},
     {14, 1},
     {11},
     {3},
     {8},
     {11},
     {8},
     paint_night},
    {"paper",
     "black on a grey sheet with a shadow, on a cyan desk",
     {"standard.flf", "small.flf", nullptr},
     0x70,
     0x01,
     {0},
     {{1}, {4}, {5}},
     {4},
     {5},
     {8},
     {2},
     {0, 3},
     {1},
     {8},
     {1},
     {4},
     {8},
     paint_paper},
    {"green",
     "a green phosphor screen",
     {"slant.flf", "smslant.flf", "small.flf"},
     0x02,
     0x0A,
     {2},
     {{10}, {10}, {15}},
     {15},
     {10},
     {8},
     {10},
     {0, 2},
     {10},
     {2},
     {2},
     {10},
     {10},
     paint_green},
    {"sunset",
     "a sun setting over the sea, white on black",
     {"pagga.tlf", "small.flf", nullptr},
     0x07,
     0x0F,
     {7},
     {{14}, {12}, {13}},
     {15},
     {14},
     {8},
     {11},
     {0, 7},
     {11},
     {3},
     {6},
     {12},
     {12},
     paint_sunset},
};
const int theme_count = sizeof themes / sizeof themes[0];

const Theme* find_theme(std::string_view name) {
  for (const Theme& theme : themes) {
    // Comparing the lengths first stops a prefix such as "blu" from matching, and the counted
    // comparison is needed because a string_view need not end in a null.
    if (name.size() == std::strlen(theme.name) &&
        strncasecmp(theme.name, name.data(), name.size()) == 0)
      return &theme;
  }
  return nullptr;
}

// The first table entry is the default, so reordering the table changes it.
const Theme& default_theme() { return themes[0]; }

// The values are top, left, lines and width, in that order.
Window content_window() { return {8, 6, 14, 70}; }
Window title_slide_window() { return {14, 11, 8, 60}; }

Screen theme_background(const Theme& theme, const std::string& title, bool title_slide,
                        FontCache& fonts, std::vector<Warning>& warnings) {
  Screen screen{};
  theme.paint(screen, title_slide);
  if (!title.empty()) {
    // The heights 9 and 5 are the row counts of the bands 3 to 11 and 1 to 5 passed to draw_title
    // below; change them together. The width leaves four columns of the screen free.
    std::vector<std::string> set =
        title_rows(theme, title, columns - 4, title_slide ? 9 : 5, fonts, warnings);
    if (title_slide) {
      draw_title(screen, set, 3, 11, theme.title_attr);
    } else {
      draw_title(screen, set, 1, 5, theme.title_attr);
    }
  }
  return screen;
}

}  // namespace korvel::markdown

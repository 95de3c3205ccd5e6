#include "viewer/help_panel.h"

#include <string_view>

#include "platform/pc.h"
#include "viewer/input_events.h"

namespace korvel {

namespace {

using PanelImage = std::array<std::uint8_t, 2 * help_panel_columns * help_panel_rows>;

struct PanelText {
  int row;
  int column;  // of the first character, panel columns from 1
  std::string_view text;
};

struct PanelRun {  // one character repeated over panel columns first..last
  int row;
  int first;
  int last;
  std::uint8_t character;
};

// The lower bar's two fields name the keys the box above leaves out. Their
// first cells lie in the bar's frame colour, hence the leading blanks.
constexpr std::string_view lower_field_left = "  F7 Blank F8 Print F9 Pause";
constexpr std::string_view lower_field_right = " F10 Blink +Fast -Slow *Norm";
static_assert(lower_field_left.size() == 28 && lower_field_right.size() == 28);

constexpr PanelText panel_texts[] = {
    {1, 2, "\xC9"},
    {1, 60, "\xBB"},
    {2, 2, "\xBA"},
    {2, 4, "KOR-VEL ZURE-REZOVAZ V.3.5"},
    {2, 34, "Press Any Key to Go On"},
    {2, 60, "\xBA"},
    {3, 2, "\xCC"},
    {3, 31, "\xD1"},
    {3, 60, "\xB9"},
    {4, 2, "\xBA"},
    {4, 4, "PgDn"},
    {4, 10, "Ahead 1 Page"},
    {4, 31, "\xB3"},
    {4, 37, "F2"},
    {4, 41, "DOS Shell"},
    {4, 60, "\xBA"},
    {5, 2, "\xBA"},
    {5, 4, "PgUp"},
    {5, 10, "Back 1 Page"},
    {5, 31, "\xB3"},
    {5, 37, "F3"},
    {5, 41, "Keyboard Lock"},
    {5, 60, "\xBA"},
    {6, 2, "\xBA"},
    {6, 5, "\x18"},
    {6, 7, "\x19"},
    {6, 10, "Scroll Line-by-Line"},
    {6, 31, "\xB3"},
    {6, 37, "F5"},
    {6, 41, "Previous File"},
    {6, 60, "\xBA"},
    {7, 2, "\xBA"},
    {7, 4, "Home"},
    {7, 10, "Top of File"},
    {7, 31, "\xB3"},
    {7, 37, "F6"},
    {7, 41, "Following File"},
    {7, 60, "\xBA"},
    {8, 2, "\xBA"},
    {8, 5, "End"},
    {8, 10, "Bottom of File"},
    {8, 31, "\xB3"},
    {8, 36, "Esc"},
    {8, 41, "End Program"},
    {8, 60, "\xBA"},
    {9, 2, "\xC8"},
    {9, 31, "\xCF"},
    {9, 60, "\xBC"},
    {10, 2, "\xDA"},
    {10, 31, "\xC2"},
    {10, 60, "\xBF"},
    {11, 2, "\xB3"},
    {11, 3, lower_field_left},
    {11, 31, "\xB3"},
    {11, 32, lower_field_right},
    {11, 60, "\xB3"},
    {12, 2, "\xC0"},
    {12, 31, "\xC1"},
    {12, 60, "\xD9"},
};

constexpr PanelRun panel_runs[] = {
    {1, 3, 59, 0xCD},  {3, 3, 30, 0xCD},   {3, 32, 59, 0xCD}, {9, 3, 30, 0xCD},   {9, 32, 59, 0xCD},
    {10, 3, 30, 0xC4}, {10, 32, 59, 0xC4}, {12, 3, 30, 0xC4}, {12, 32, 59, 0xC4},
};

// Each row's attributes as the columns where a new attribute starts; a row
// keeps an attribute up to the next start or to column 61.
struct AttrStart {
  int column;
  std::uint8_t attribute;
};
constexpr int max_starts = 7;
struct RowAttrs {
  AttrStart starts[max_starts];
};

constexpr RowAttrs box_key_row = {
    {{1, 0x1B}, {4, 0x1E}, {10, 0x1F}, {31, 0x1B}, {37, 0x1E}, {41, 0x1F}, {60, 0x1B}}};
constexpr RowAttrs arrow_row = {
    {{1, 0x1B}, {5, 0x1E}, {10, 0x1F}, {31, 0x1B}, {37, 0x1E}, {41, 0x1F}, {60, 0x1B}}};
constexpr RowAttrs escape_row = {
    {{1, 0x1B}, {5, 0x1E}, {10, 0x1F}, {31, 0x1B}, {36, 0x1E}, {41, 0x1F}, {60, 0x1B}}};
constexpr RowAttrs cyan_row = {{{1, 0x1B}}};

constexpr RowAttrs panel_attrs[help_panel_rows] = {
    {{{1, 0x1F}, {2, 0x1B}}},
    {{{1, 0x1B}, {4, 0x1E}, {34, 0x17}, {60, 0x1B}}},
    cyan_row,
    box_key_row,
    box_key_row,
    arrow_row,
    box_key_row,
    escape_row,
    cyan_row,
    {{{1, 0x1B}, {2, 0x19}}},
    {{{1, 0x19}, {5, 0x17}, {31, 0x19}, {33, 0x17}, {60, 0x19}}},
    {{{1, 0x19}}},
};

constexpr int cell_offset(int row, int column) {
  return 2 * ((row - 1) * help_panel_columns + (column - 1));
}

constexpr void put_characters(PanelImage& image) {
  for (const PanelRun& run : panel_runs) {
    for (int c = run.first; c <= run.last; ++c) image[cell_offset(run.row, c)] = run.character;
  }
  for (const PanelText& text : panel_texts) {
    for (std::size_t i = 0; i < text.text.size(); ++i) {
      const int column = text.column + static_cast<int>(i);
      image[cell_offset(text.row, column)] = static_cast<std::uint8_t>(text.text[i]);
    }
  }
}

// Starts after the row's last one are left zero-initialised (column 0).
constexpr void put_row_attributes(PanelImage& image, int row, const RowAttrs& attrs) {
  std::uint8_t attribute = 0;
  int next = 0;
  for (int column = 1; column <= help_panel_columns; ++column) {
    while (next < max_starts && attrs.starts[next].column == column) {
      attribute = attrs.starts[next++].attribute;
    }
    image[cell_offset(row, column) + 1] = attribute;
  }
}

constexpr PanelImage build_panel() {
  PanelImage image{};
  for (std::size_t i = 0; i < image.size(); i += 2) image[i] = ' ';
  put_characters(image);
  for (int row = 1; row <= help_panel_rows; ++row) {
    put_row_attributes(image, row, panel_attrs[row - 1]);
  }
  return image;
}

// The panel's column x and row y lie at screen column x + 10, row y + 6.
constexpr int panel_left = 11;
constexpr int panel_top = 7;
constexpr std::uint8_t shadow_attribute = 0x08;

void set_attribute(int column, int row, std::uint8_t attribute) {
  screen_memory()[2 * ((row - 1) * screen_columns + (column - 1)) + 1] = attribute;
}

// The panel's outline moved two columns right and one row down, where it
// falls outside the panel; the characters under it stay.
void draw_shadow() {
  for (int column = 13; column <= 73; ++column) set_attribute(column, 19, shadow_attribute);
  for (int row = 8; row <= 18; ++row) {
    set_attribute(72, row, shadow_attribute);
    set_attribute(73, row, shadow_attribute);
  }
}

}  // namespace

constinit const PanelImage help_panel_image = build_panel();

void show_help_panel() {
  std::uint8_t saved[2 * 64 * 14];
  save_rect(panel_left, panel_top, 74, 20, saved);
  put_rect(panel_left, panel_top, 71, 18, help_panel_image.data());
  draw_shadow();
  poll_until_any();
  put_rect(panel_left, panel_top, 74, 20, saved);
}

}  // namespace korvel

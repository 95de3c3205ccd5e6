/*
 * Draws shapes, text and colour blends into a screen of character and attribute pairs. Everything
 * ends in put or set_attribute, which drop cells off the screen, so the functions above them do no
 * clipping of their own. Later drawing replaces earlier drawing, so callers paint from back to
 * front, and a shadow has to follow the background it darkens. Gradients are made cell by cell
 * through blend_cell, which turns two colours and a step into one shade character and attribute.
 */
#include "examples/generator/deck_canvas.h"

namespace korvel::demo {

namespace {

bool on_screen(int column, int row) {
  return column >= 1 && column <= columns && row >= 1 && row <= rows;
}

// Byte index of a cell's character; its attribute is the next byte. Column 1, row 1 gives 0 and
// column 80, row 25 gives 3998. Callers check on_screen first, as nothing is checked here.
int offset(int column, int row) { return 2 * ((row - 1) * columns + (column - 1)); }

struct FrameChars {
  std::uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

constexpr FrameChars single_chars{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameChars double_chars{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

}  // namespace

void clear(Canvas& canvas, std::uint8_t character, std::uint8_t attribute) {
  fill(canvas, Rect{1, 1, columns, rows}, character, attribute);
}

void put(Canvas& canvas, int column, int row, std::uint8_t character, std::uint8_t attribute) {
  if (!on_screen(column, row)) return;
  canvas.cells[offset(column, row)] = character;
  canvas.cells[offset(column, row) + 1] = attribute;
}

void set_attribute(Canvas& canvas, int column, int row, std::uint8_t attribute) {
  if (on_screen(column, row)) canvas.cells[offset(column, row) + 1] = attribute;
}

// Off the screen the answer is 0, which cannot be told from a stored 0.
std::uint8_t character_at(const Canvas& canvas, int column, int row) {
  return on_screen(column, row) ? canvas.cells[offset(column, row)] : 0;
}

std::uint8_t attribute_at(const Canvas& canvas, int column, int row) {
  return on_screen(column, row) ? canvas.cells[offset(column, row) + 1] : 0;
}

void fill(Canvas& canvas, Rect area, std::uint8_t character, std::uint8_t attribute) {
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int column = area.left; column <= area.right; ++column) {
      put(canvas, column, row, character, attribute);
    }
  }
}

// Only the border is drawn, so whatever is inside the area stays; fill it separately for a blank
// panel.
void frame(Canvas& canvas, Rect area, FrameStyle style, std::uint8_t attribute) {
  const FrameChars& c = style == FrameStyle::single ? single_chars : double_chars;
  for (int column = area.left + 1; column < area.right; ++column) {
    put(canvas, column, area.top, c.horizontal, attribute);
    put(canvas, column, area.bottom, c.horizontal, attribute);
  }
  for (int row = area.top + 1; row < area.bottom; ++row) {
    put(canvas, area.left, row, c.vertical, attribute);
    put(canvas, area.right, row, c.vertical, attribute);
  }
  put(canvas, area.left, area.top, c.top_left, attribute);
  put(canvas, area.right, area.top, c.top_right, attribute);
  put(canvas, area.left, area.bottom, c.bottom_left, attribute);
  put(canvas, area.right, area.bottom, c.bottom_right, attribute);
}

// There is no wrapping and no control character: a line feed takes a cell like any other byte, and
// what runs past column 80 is dropped.
void text(Canvas& canvas, int column, int row, std::string_view bytes, std::uint8_t attribute) {
  for (char byte : bytes) put(canvas, column++, row, static_cast<std::uint8_t>(byte), attribute);
}

void shadow(Canvas& canvas, Rect area) {
  constexpr std::uint8_t dark_grey_on_black = 0x08;
  for (int column = area.left + 2; column <= area.right + 2; ++column) {
    set_attribute(canvas, column, area.bottom + 1, dark_grey_on_black);
  }
  // The strip below already covers the corner, so this part stops at the area's last row. For
  // columns 6-32 and rows 5-14 the strip is row 15, columns 8-34, and this is columns 33-34, rows
  // 6-14.
  for (int row = area.top + 1; row <= area.bottom; ++row) {
    set_attribute(canvas, area.right + 1, row, dark_grey_on_black);
    set_attribute(canvas, area.right + 2, row, dark_grey_on_black);
  }
}

void blend_cell(Canvas& canvas, int column, int row, int from, int to, int step) {
  static constexpr std::uint8_t fading[4] = {full_block, shade_dark, shade_medium, shade_light};
  if (step >= 4) {
    put(canvas, column, row, full_block, attr(to, 0));
  } else if (to < 8) {
    put(canvas, column, row, fading[step], attr(from, to));
  } else {
    // The brighter colour cannot be a background: draw it growing in front.
    put(canvas, column, row, fading[3 - step], attr(to, from & 7));
  }
}

void vertical_gradient(Canvas& canvas, int top, const int* colours, int count,
                       int rows_per_colour) {
  for (int i = 0; i + 1 < count; ++i) {
    for (int step = 0; step < rows_per_colour; ++step) {
      // Scales the row to blend steps 0-3; with five rows per colour they are 0, 0, 1, 2, 3. Step
      // 4 is never reached, as the next pair starts with that colour.
      int shade = step * 4 / rows_per_colour;
      int row = top + i * rows_per_colour + step;
      for (int column = 1; column <= columns; ++column) {
        blend_cell(canvas, column, row, colours[i], colours[i + 1], shade);
      }
    }
  }
}

}  // namespace korvel::demo

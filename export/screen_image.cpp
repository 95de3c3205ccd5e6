/*
 * Turns a text screen into RGB pixels, one character cell at a time. draw_screen sizes the image
 * for the whole screen first, because put_pixel writes by offset and never grows the buffer. Each
 * cell's character and attribute bytes go through drawn_cell together with the blink phase, and
 * draw_cell then paints glyph and background in one pass, so nothing has to be cleared beforehand.
 */
#include "export/screen_image.h"

#include "screen/drawn_cell.h"
#include "screen/palette.h"

namespace korvel {

namespace {

bool repeats_last_column(std::uint8_t glyph) { return glyph >= 0xC0 && glyph <= 0xDF; }

// The glyph's pixels across one row of a cell, as a mask of cell_width bits
// (the leftmost pixel in the highest bit).
unsigned row_mask(const GlyphSet& glyphs, std::uint8_t glyph, int row, int cell_width) {
  unsigned bits = glyphs.rows[glyph][row];
  // The row moves up one bit and the new lowest bit is the ninth column: a row of FFh becomes 1FFh
  // for glyph C4h, but 1FEh for 41h.
  if (cell_width == 9) bits = (bits << 1) | (repeats_last_column(glyph) ? (bits & 1) : 0);
  return bits;
}

void put_pixel(RgbImage& image, int x, int y, Rgb colour) {
  std::uint8_t* at = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3];
  at[0] = colour.r;
  at[1] = colour.g;
  at[2] = colour.b;
}

void draw_cell(RgbImage& image, int index, const DrawnCell& cell, const GlyphSet& glyphs,
               int cell_width) {
  const int x0 = (index % screen_columns) * cell_width;
  const int y0 = (index / screen_columns) * glyph_height;
  const Rgb bg = pc_colour_rgb(cell.bg);
  // With any_colour the lit pixels take the background colour too, so the cell is a plain block.
  const Rgb fg = cell.fg == any_colour ? bg : pc_colour_rgb(cell.fg);
  for (int row = 0; row < glyph_height; ++row) {
    const unsigned bits = row_mask(glyphs, cell.glyph, row, cell_width);
    for (int column = 0; column < cell_width; ++column) {
      const bool lit = (bits >> (cell_width - 1 - column)) & 1;
      put_pixel(image, x0 + column, y0 + row, lit ? fg : bg);
    }
  }
}

}  // namespace

bool valid_cell_width(int width) { return width == 8 || width == 9; }

RgbImage draw_screen(const Screen& screen, const GlyphSet& glyphs, int cell_width, bool blink_on) {
  RgbImage image;
  image.width = screen_columns * cell_width;
  image.height = screen_rows * glyph_height;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  for (int i = 0; i < screen_cells; ++i) {
    const DrawnCell cell =
        drawn_cell(screen.cells[2 * i], screen.cells[2 * i + 1], screen.blink_mode, blink_on);
    draw_cell(image, i, cell, glyphs, cell_width);
  }
  return image;
}

}  // namespace korvel

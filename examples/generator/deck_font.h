// Large lettering for backgrounds: a 5 x 5 pixel font of our own, drawn
// with the half-block characters, so that a pixel may be half a text row
// high. A cell is about twice as high as it is wide: one cell wide and one
// half row high makes a square pixel.
#pragma once

#include <cstdint>
#include <string_view>

#include "examples/generator/deck_canvas.h"

namespace korvel::demo {

inline constexpr int glyph_size = 5;

// How large a pixel is: `width` cells wide, `height` half rows high.
struct PixelSize {
  int width;
  int height;
};

// Text rows taken by a line of letters.
int lettering_rows(PixelSize pixel);

// Upper-case letters, digits, blank, '!' and '-'; any other byte draws as a
// blank. Pixel rows top first, '#' for a lit pixel.
const char* const* glyph_rows(char letter);

// Columns taken by `text`, with one blank pixel between letters.
int lettering_width(std::string_view text, PixelSize pixel);

// Draws `text` with its top-left cell at (column, row). Letter i takes the
// attribute colours[i % count]: lit pixels in its foreground, the unlit half
// of a half block in its background. Cells with no lit pixel are left as
// they were, so lettering can stand on a pattern.
void draw_lettering(Canvas& canvas, int column, int row, std::string_view text, PixelSize pixel,
                    const std::uint8_t* colours, int count);

}  // namespace korvel::demo

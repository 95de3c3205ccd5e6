// Large lettering for backgrounds: a 5 x 5 pixel font of our own, two pixel
// rows to a text row with the half-block characters, so one line of letters
// stands three text rows high.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/deck_canvas.h"

namespace korvel::deck {

inline constexpr int glyph_size = 5;
inline constexpr int lettering_rows = 3;

// Upper-case letters, digits, blank, '!' and '-'; any other byte draws as a
// blank. Pixel rows top first, '#' for a lit pixel.
const char* const* glyph_rows(char letter);

// Columns taken by `text` with each pixel `scale` cells wide and one blank
// pixel between letters.
int lettering_width(std::string_view text, int scale);

// Draws `text` with its top-left cell at (column, row). Letter i takes the
// attribute colours[i % count]: lit pixels in its foreground, the unlit half
// of a half block in its background. Cells with no lit pixel are left as
// they were, so lettering can stand on a pattern.
void draw_lettering(Canvas& canvas, int column, int row, std::string_view text, int scale,
                    const std::uint8_t* colours, int count);

}  // namespace korvel::deck

// A PC screen drawn as pixels: 80 x 25 cells of 8 (or 9) x 16 pixels in the
// VGA palette, as the VGA itself shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/vga_font.h"
#include "screen/screen.h"

namespace korvel {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 3, row by row
};

// 8 or 9. With 9, the VGA repeats the eighth column of the line-drawing
// characters C0h-DFh so their lines join, and leaves the others blank.
bool valid_cell_width(int width);

// blink_on is the blink phase: true shows the blinking glyphs.
RgbImage draw_screen(const Screen& screen, const GlyphSet& glyphs, int cell_width,
                     bool blink_on = true);

}  // namespace korvel

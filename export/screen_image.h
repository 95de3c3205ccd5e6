// A PC screen drawn as pixels: 80 x 25 cells of 8 (or 9) x 16 pixels in the
// VGA palette, as the VGA itself shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/vga_font.h"
#include "platform/pc.h"

namespace korvel {

// One screen to export: the 4000 bytes of screen memory and how bit 7 shows.
struct ExportScreen {
  std::uint8_t cells[screen_bytes] = {};
  int blink_mode = 1;    // 1: bit 7 blinks, 0: bright backgrounds
  bool blink_on = true;  // the blink phase: true shows the blinking glyphs
};

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 3, row by row
};

// 8 or 9. With 9, the VGA repeats the eighth column of the line-drawing
// characters C0h-DFh so their lines join, and leaves the others blank.
bool valid_cell_width(int width);

RgbImage draw_screen(const ExportScreen& screen, const GlyphSet& glyphs, int cell_width);

}  // namespace korvel

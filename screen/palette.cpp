/*
 * Translates PC colour numbers into RGB, xterm and ANSI terms. The xterm answers come from a table
 * worked out at compile time by measuring each VGA colour against the cube and grey entries, so a
 * lookup at run time is only an array read. Lookups by PC colour mask their argument, so no number
 * reads outside a table.
 */
#include "screen/palette.h"

namespace korvel {
namespace {

constexpr Rgb vga[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

constexpr int pc_to_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t cube_level(int step) {
  return static_cast<std::uint8_t>(step == 0 ? 0 : 55 + 40 * step);
}

// An xterm palette entry from 16 up: the colour cube, then the greys.
constexpr Rgb xterm_cube_rgb(int index) {
  if (index < 232) {
    // Base-6 digits, red first: index 231 gives n = 215, which is 5, 5, 5, or white.
    int n = index - 16;
    return {cube_level(n / 36), cube_level(n / 6 % 6), cube_level(n % 6)};
  }
  auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
  return {grey, grey, grey};
}

constexpr int distance(Rgb a, Rgb b) {
  int dr = a.r - b.r;
  int dg = a.g - b.g;
  int db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

constexpr int closest_xterm(Rgb want) {
  int best = 16;
  for (int i = 17; i < 256; ++i) {
    // Strictly less, so the lowest index wins a tie. Colour 7 (170, 170, 170) ends at 248, the
    // grey 168, which beats the cube's 175.
    if (distance(xterm_cube_rgb(i), want) < distance(xterm_cube_rgb(best), want)) best = i;
  }
  return best;
}

struct XtermTable {
  int index[16];
};

constexpr XtermTable build_xterm_table() {
  XtermTable t{};
  for (int c = 0; c < 16; ++c) t.index[c] = closest_xterm(vga[c]);
  return t;
}

constexpr XtermTable xterm_table = build_xterm_table();

}  // namespace

Rgb pc_colour_rgb(int colour) { return vga[colour & 15]; }

// Clamped at both ends: below 16 gives entry 16, above 255 gives entry 255.
Rgb xterm_rgb(int index) { return xterm_cube_rgb(index < 16 ? 16 : index > 255 ? 255 : index); }

int xterm_index_of_pc_colour(int colour) { return xterm_table.index[colour & 15]; }

int ansi_index_of_pc_colour(int colour) { return pc_to_ansi[colour & 7]; }

}  // namespace korvel

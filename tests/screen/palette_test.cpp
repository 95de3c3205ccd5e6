#include "screen/palette.h"

#include <gtest/gtest.h>

#include "tests/kit/vga_palette.h"

namespace korvel::test {
namespace {

// The product's palette against the tests' own record of it: every other
// colour check of the tests takes the record, so this is where the two meet.
TEST(Palette, EveryPcColourIsTheVgaColourInEachDepth) {
  for (int c = 0; c < 16; ++c) {
    const Rgb rgb = pc_colour_rgb(c);
    EXPECT_EQ(rgb.r << 16 | rgb.g << 8 | rgb.b, test::vga_rgb[c]) << "colour " << c;
    EXPECT_EQ(xterm_index_of_pc_colour(c), test::xterm_of_pc[c]) << "colour " << c;
    EXPECT_EQ(ansi_index_of_pc_colour(c), test::ansi_of_pc[c & 7]) << "colour " << c;
  }
}

// What a 256-colour terminal shows for an entry from 16 on, 0xRRGGBB.
int xterm_entry_rgb(int n) {
  if (n >= 232) return (8 + 10 * (n - 232)) * 0x010101;
  constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
  return levels[(n - 16) / 36] << 16 | levels[(n - 16) / 6 % 6] << 8 | levels[(n - 16) % 6];
}

// The entries the table names lie within 20 of the VGA colour in each
// primary, as the nearest of the cube and the greys do.
TEST(Palette, TheNearestXtermEntriesLieCloseToTheVgaColours) {
  for (int c = 0; c < 16; ++c) {
    const int shown = xterm_entry_rgb(test::xterm_of_pc[c]), want = test::vga_rgb[c];
    for (int shift : {16, 8, 0}) {
      const int difference = ((shown >> shift) & 0xFF) - ((want >> shift) & 0xFF);
      EXPECT_LE(difference * difference, 20 * 20) << "colour " << c;
    }
  }
}

}  // namespace
}  // namespace korvel::test

#include "platform/terminal/codec/palette.h"

#include <gtest/gtest.h>

#include "tests/support/vga_palette.h"
#include "tests/terminal/terminal_model.h"

namespace korvel {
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

// The nearest entries are what a 256-colour terminal shows: within a step of
// the cube (40) or the greys (10) of the VGA colour in each primary.
TEST(Palette, TheNearestXtermEntriesLieCloseToTheVgaColours) {
  for (int c = 0; c < 16; ++c) {
    const int shown = test::xterm256_rgb(test::xterm_of_pc[c]), want = test::vga_rgb[c];
    for (int shift : {16, 8, 0}) {
      const int difference = ((shown >> shift) & 0xFF) - ((want >> shift) & 0xFF);
      EXPECT_LE(difference * difference, 20 * 20) << "colour " << c;
    }
  }
}

}  // namespace
}  // namespace korvel

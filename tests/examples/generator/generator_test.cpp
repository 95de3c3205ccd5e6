// The demo deck's generator: its canvas, its lettering, and every source of
// the deck made into a text file the show reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "deck/slide_check.h"
#include "deck/text_source.h"
#include "examples/generator/deck_canvas.h"
#include "examples/generator/deck_font.h"

namespace korvel::test {
namespace {

using namespace korvel::deck;
using namespace korvel::demo;

TEST(Canvas, DropsCellsOffTheScreenInsteadOfWrapping) {
  Canvas canvas;
  clear(canvas, ' ', 0x07);
  put(canvas, 81, 1, 'X', 0x4F);
  put(canvas, 0, 2, 'X', 0x4F);
  put(canvas, 1, 26, 'X', 0x4F);
  text(canvas, 79, 25, "abc", 0x1F);
  EXPECT_EQ(character_at(canvas, 1, 2), ' ');
  EXPECT_EQ(character_at(canvas, 80, 1), ' ');
  EXPECT_EQ(character_at(canvas, 79, 25), 'a');
  EXPECT_EQ(character_at(canvas, 80, 25), 'b');
  EXPECT_EQ(attribute_at(canvas, 1, 1), 0x07);
}

TEST(Canvas, FramesAndShadows) {
  Canvas canvas;
  clear(canvas, 'x', 0x1F);
  frame(canvas, Rect{2, 2, 6, 4}, FrameStyle::double_line, 0x1B);
  EXPECT_EQ(character_at(canvas, 2, 2), 0xC9);
  EXPECT_EQ(character_at(canvas, 6, 4), 0xBC);
  EXPECT_EQ(character_at(canvas, 4, 2), 0xCD);
  EXPECT_EQ(character_at(canvas, 2, 3), 0xBA);
  EXPECT_EQ(character_at(canvas, 4, 3), 'x');
  shadow(canvas, Rect{2, 2, 6, 4});
  EXPECT_EQ(attribute_at(canvas, 4, 5), 0x08);  // below, moved two right
  EXPECT_EQ(attribute_at(canvas, 3, 5), 0x1F);
  EXPECT_EQ(attribute_at(canvas, 8, 3), 0x08);  // right of the box
  EXPECT_EQ(attribute_at(canvas, 8, 2), 0x1F);
  EXPECT_EQ(character_at(canvas, 8, 3), 'x');  // characters stay
}

TEST(Lettering, HalfBlocksTwoPixelRowsToATextRow) {
  Canvas canvas;
  clear(canvas, '.', 0x07);
  const std::uint8_t colour = 0x0E;
  draw_lettering(canvas, 1, 1, "L", PixelSize{1, 1}, &colour, 1);
  // L: a stem in the first column, a foot along the fifth pixel row.
  EXPECT_EQ(character_at(canvas, 1, 1), full_block);
  EXPECT_EQ(character_at(canvas, 1, 2), full_block);
  EXPECT_EQ(character_at(canvas, 1, 3), upper_half);
  EXPECT_EQ(character_at(canvas, 5, 3), upper_half);
  EXPECT_EQ(attribute_at(canvas, 5, 3), colour);
  EXPECT_EQ(character_at(canvas, 2, 1), '.');  // unlit cells keep what was there
  EXPECT_EQ(attribute_at(canvas, 2, 1), 0x07);
}

TEST(Lettering, TallPixelsSplitAtHalfRows) {
  Canvas canvas;
  clear(canvas, '.', 0x07);
  const std::uint8_t colour = 0x0E;
  // Three half rows a pixel: E's top bar fills row 1 and the top of row 2.
  draw_lettering(canvas, 1, 1, "E", PixelSize{1, 3}, &colour, 1);
  EXPECT_EQ(character_at(canvas, 5, 1), full_block);
  EXPECT_EQ(character_at(canvas, 5, 2), upper_half);
  EXPECT_EQ(character_at(canvas, 1, 2), full_block);
  EXPECT_EQ(character_at(canvas, 4, 3), '.');         // half rows 4 and 5: no middle bar yet
  EXPECT_EQ(character_at(canvas, 4, 4), full_block);  // half rows 6 and 7: the middle bar
  EXPECT_EQ(character_at(canvas, 4, 5), upper_half);  // half row 8 ends it
  EXPECT_EQ(character_at(canvas, 5, 8), upper_half);  // the foot's last half row
}

TEST(Lettering, ScaleWidensPixelsAndGaps) {
  EXPECT_EQ(lettering_width("KORVEL", PixelSize{1, 1}), 35);
  EXPECT_EQ(lettering_width("KORVEL", PixelSize{2, 3}), 70);
  EXPECT_EQ(lettering_rows(PixelSize{1, 1}), 3);
  EXPECT_EQ(lettering_rows(PixelSize{2, 2}), 5);
  EXPECT_EQ(lettering_rows(PixelSize{2, 3}), 8);
  Canvas canvas;
  clear(canvas, '.', 0x07);
  const std::uint8_t colours[2] = {0x0C, 0x0A};
  draw_lettering(canvas, 1, 1, "II", PixelSize{2, 1}, colours, 2);
  // I's top bar is ten cells wide at scale 2; the second I starts after a
  // two-cell gap, in the second colour.
  EXPECT_EQ(character_at(canvas, 10, 1), upper_half);
  EXPECT_EQ(character_at(canvas, 11, 1), '.');
  EXPECT_EQ(character_at(canvas, 13, 1), upper_half);
  EXPECT_EQ(attribute_at(canvas, 13, 1), 0x0A);
}

TEST(DemoDeck, EverySourceMakesATextFileTheShowReads) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KORVEL_DECK_SOURCES)) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string bytes, error;
    ASSERT_TRUE(build_text_file(source, bytes, error)) << entry.path() << ": " << error;
    for (const Finding& finding : check_text_bytes(entry.path().string(), bytes)) {
      EXPECT_EQ(finding.severity, Severity::warning) << format_finding(finding);
    }
    ++count;
  }
  EXPECT_GE(count, 6);
}

}  // namespace
}  // namespace korvel::test

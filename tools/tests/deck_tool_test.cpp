#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "deck/slide_check.h"
#include "deck/text_source.h"
#include "tools/deck_canvas.h"
#include "tools/deck_font.h"

namespace korvel::deck {
namespace {

TEST(ExpandNotation, TurnsNotationsIntoBytes) {
  struct Case {
    const char* source;
    std::string bytes;
  } cases[] = {
      {"plain", "plain"}, {"\\e[31mred", "\x1B[31mred"},
      {"a\\\\b", "a\\b"}, {"\\xDB\\xdb", "\xDB\xDB"},
      {"\\x1b", "\x1B"},
  };
  for (const Case& c : cases) {
    std::string out, error;
    ASSERT_TRUE(expand_notation(c.source, out, error)) << c.source << ": " << error;
    EXPECT_EQ(out, c.bytes) << c.source;
  }
}

TEST(ExpandNotation, RefusesWhatItCannotWrite) {
  // Unknown or cut-off notations, and bytes that would end or cut the line.
  for (const char* source : {"\\q", "end\\", "\\x1", "\\xZZ", "\\x1A", "\\x00", "\\x0A", "\\x0d"}) {
    std::string out, error;
    EXPECT_FALSE(expand_notation(source, out, error)) << source;
    EXPECT_FALSE(error.empty()) << source;
  }
}

TEST(BuildTextFile, DropsNotesAndWritesDosLines) {
  std::string out, error;
  ASSERT_TRUE(build_text_file("// a note\n1,10,1,1,7,0,0\n\\e[0mhi\n", out, error)) << error;
  EXPECT_EQ(out, "1,10,1,1,7,0,0\r\n\x1B[0mhi\r\n\x1A");
}

TEST(BuildTextFile, NamesTheSourceLineOfAnError) {
  std::string out, error;
  EXPECT_FALSE(build_text_file("// note\n1,10,1,1,7,0,0\nfine\nbad \\z\n", out, error));
  EXPECT_EQ(error.rfind("line 4:", 0), 0u) << error;
}

// What is not UTF-8 is refused, not read as the character it spells: an
// overlong line feed would otherwise break the line in two.
TEST(BuildTextFile, RefusesWhatIsNotUtf8) {
  for (const char* bad : {"\xC0\x8A", "\xE0\x80\x8A", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3"}) {
    std::string out, error;
    EXPECT_FALSE(build_text_file(std::string("1,10,1,1,7,0,0\na") + bad + "b\n", out, error))
        << bad;
    EXPECT_NE(error.find("is not UTF-8"), std::string::npos) << error;
  }
}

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
}  // namespace korvel::deck

// What import tells of the art it reads: the format its content shows when
// its name says text, UTF-8 where code page 437 belongs, cursor moves past
// the edge, and the empty rows full lines leave.
#include <gtest/gtest.h>

#include <string>

#include "art/import.h"

namespace korvel::test {
using namespace korvel::art;
namespace {

// Looks for a fragment, so the tests pin the telling part of a warning and not its full wording.
bool warned(const ArtImage& image, const std::string& part) {
  for (const std::string& w : image.warnings)
    if (w.find(part) != std::string::npos) return true;
  return false;
}

// Each line fills the row exactly, so the cursor has already wrapped when the line break moves it
// down once more. Line i therefore lands on row 2 * i.
std::string full_lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(80, static_cast<char>('A' + i % 26)) + "\r\n";
  return text;
}

TEST(ImportChoice, ATextHoldingAnsiEscapesIsReadAsAnsiUnlessNamedOtherwise) {
  const std::string nfo = "\x1B[1;33mGREETINGS\x1B[0m\r\n\x1B[44m  \x1B[0m";
  const ArtImage read = import_art(nfo, ".nfo");
  EXPECT_EQ(read.format, Format::ans);
  EXPECT_NE(read.chosen_by.find("ANSI escapes"), std::string::npos) << read.chosen_by;
  // Colour 33 is ANSI yellow, number 3, which is 6 in the PC's order of colours; bold adds 8,
  // giving 0x0E.
  EXPECT_EQ(read.canvas.cells[0], (Cell{'G', 0x0E}));  // bright yellow, not an ESC glyph
  const ArtImage named = import_art(nfo, ".nfo", Format::text);
  EXPECT_EQ(named.format, Format::text);
  EXPECT_EQ(named.chosen_by, "--format");
  EXPECT_EQ(named.canvas.cells[0].character, 0x1B);
  EXPECT_EQ(format_from_name("ANS"), Format::ans);
  EXPECT_EQ(format_from_name(".xb"), Format::xbin);
  EXPECT_EQ(format_from_name("png"), Format::unknown);
}

TEST(ImportChoice, WarningsOnWhatTheArtDoes) {
  // The record widens the art to 100 columns, so the same move to column 90 that warns without it
  // stays inside the edge.
  Sauce wide;
  wide.data_type = sauce_character;
  wide.file_type = sauce_ansi;
  wide.tinfo[0] = 100;
  struct Case {
    const char* name;
    std::string bytes;
    const char* extension;
    const char* warning;  // part of a warning, or "" for none at all
  } cases[] = {
      {"UTF-8 art", "\xE2\x96\x88\xE2\x96\x93\xE2\x96\x92 blocks", ".ans", "looks like UTF-8"},
      {"UTF-8 art with its mark", "\xEF\xBB\xBFhello", ".ans", "looks like UTF-8"},
      {"code page 437 box drawing", "\xDA\xC4\xBF\r\n\xB3 \xB3\r\n\xC0\xC4\xD9", ".ans", ""},
      {"one pair that happens to be UTF-8", "\xC4\xBF", ".ans", ""},
      {"a move past the edge", "x\x1B[12;90Hy", ".ans", "cursor to column 90"},
      {"moves past the edge", "\x1B[1;81Ha\x1B[2;200Hb", ".ans", "(and 1 more moves)"},
      {"a move past the edge the record allows", "x\x1B[12;90Hy" + sauce_bytes(wide), ".ans", ""},
      {"a move to the last column", "x\x1B[12;80Hy", ".ans", ""},
      {"full lines", full_lines(25), ".txt", "25 of its lines fill all 80 columns"},
      {"full lines of ANSI", "\x1B[31m" + full_lines(3), ".ans", "3 of its lines fill"},
      {"a full line then a move", std::string(80, 'x') + "\x1B[5;1H\r\nz", ".ans", ""},
      {"lines short of the edge", "short\r\nlines\r\n", ".txt", ""},
  };
  // An empty expectation means no warning of any kind, so a case also fails on one it did not
  // foresee. The message may index warnings[0] there because it is evaluated only when the check
  // fails, and then the list is not empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArtImage image = import_art(c.bytes, c.extension);
    ASSERT_TRUE(image.error.empty()) << image.error;
    if (*c.warning)
      EXPECT_TRUE(warned(image, c.warning)) << (image.warnings.empty() ? "" : image.warnings[0]);
    else
      EXPECT_TRUE(image.warnings.empty()) << image.warnings[0];
  }
}

TEST(ImportChoice, TwentyFiveFullLinesAreFortyNineRows) {
  const ArtImage image = import_art(full_lines(25), ".txt");
  // 25 full lines with 24 empty rows between them; the break after the last line adds no row, as
  // nothing is written there.
  EXPECT_EQ(image.canvas.height, 49);
  EXPECT_EQ(cell_at(image.canvas, 0, 1), Cell{});  // the empty row after the first line
  EXPECT_EQ(cell_at(image.canvas, 0, 2).character, 'B');
}

}  // namespace
}  // namespace korvel::test

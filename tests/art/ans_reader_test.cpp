/*
 * Checks the reader that turns ANSI art bytes into a canvas of characters and colour attributes.
 * Tables of short byte strings go through read, each into a fresh image, and the result is
 * compared either as rows of text or as the attribute of the last X. Separate tests cover the
 * warning for reduced colours, a canvas of another width and the limit on height.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/ans.h"

namespace korvel::test {
using namespace korvel::art;
namespace {

// ice must be set before read_ans runs, since it changes the result: one 24-bit background below
// gives 0x77 without it and 0xE7 with it.
ArtImage read(const std::string& bytes, bool ice = false) {
  ArtImage image;
  image.ice = ice;
  read_ans(bytes, image);
  return image;
}

// The row's characters, blanks at its end left out.
std::string row_text(const Canvas& canvas, int row) {
  std::string text;
  for (int column = 0; column < canvas.width; ++column)
    text += static_cast<char>(cell_at(canvas, column, row).character);
  // On a row of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so the row becomes
  // the empty string that the tables expect.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<std::string> rows_of(const Canvas& canvas) {
  std::vector<std::string> rows;
  for (int row = 0; row < canvas.height; ++row) rows.push_back(row_text(canvas, row));
  return rows;
}

struct LayoutCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;
};

const std::string full_row(80, 'a');

TEST(AnsReader, LaysOutTextAsTheEditorsViewersDo) {
  // Some literals are split because a hex escape takes in all hex digits that follow, so the c and
  // d after \x1A would become part of it. In the tab case a is in column 0 and leaves the cursor
  // at 1, the tab adds 8 and b lands in column 9; there are no fixed tab stops.
  const LayoutCase cases[] = {
      {"plain text", "AB", {"AB"}},
      {"80 characters and CR LF leave an empty row", full_row + "\r\nb", {full_row, "", "b"}},
      {"the wrap waits for the next byte", full_row + "b", {full_row, "b"}},
      {"LF alone starts the next row, CR is ignored", "a\nb\rc", {"a", "bc"}},
      {"a tab moves on by eight columns", "a\tb\tc", {"a        b        c"}},
      {"Ctrl-Z ends the picture",
       "ab\x1A"
       "cd",
       {"ab"}},
      {"control bytes are drawn as glyphs", "\x01\x02\x7F\x80\xDB", {"\x01\x02\x7F\x80\xDB"}},
      {"cursor position is 1-based", "\x1B[2;3Hx", {"", "  x"}},
      {"a missing row means 1", "\x1B[;5Hx", {"    x"}},
      {"up stops at the top row", "\x1B[2Bx\x1B[9Ay", {" y", "", "x"}},
      {"down grows the canvas", "\x1B[3Bx", {"", "", "", "x"}},
      {"back stops at the left edge", "ab\x1B[9Dc", {"cb"}},
      {"back then over", "abc\x1B[2Dx", {"axc"}},
      {"save and restore", "ab\x1B[sXYZ\x1B[uQ", {"abQYZ"}},
      {"2J clears and homes", "abc\r\ndef\x1B[2Jx", {"x"}},
      {"other J and K change nothing", "abc\x1B[1J\x1B[K\x1B[0Jd", {"abcd"}},
      {"unknown finals are dropped whole", "a\x1B[5zb\x1B[1;2;3Xc", {"abc"}},
      {"private modes are dropped", "a\x1B[?7hb\x1B[=3hc", {"abc"}},
      {"a sequence cut off by the end is dropped", "a\x1B[12", {"a"}},
      {"a control byte cuts a sequence and acts", "a\x1B[1\nb", {"a", "b"}},
      {"ESC before a control byte stands alone",
       "\x1B\x01"
       "a",
       {"\x01"
        "a"}},
      {"a huge count is held to the canvas", "\x1B[99999999999999Dx", {"x"}},
  };
  for (const LayoutCase& c : cases) {
    ArtImage image = read(c.bytes);
    EXPECT_EQ(rows_of(image.canvas), c.rows) << c.name;
    // Dropped and cut-off sequences count as normal input, so none of these cases may set an
    // error.
    EXPECT_TRUE(image.error.empty()) << c.name;
  }
}

// Where a greedy scanner or an unclamped cursor would lose text, the reader
// keeps to ECMA-48.
TEST(AnsReader, FollowsEcma48WhereOtherViewersDoNot) {
  // In the case with 99C the C leaves the cursor in column 1, the move stops at column 79, and D
  // is drawn there after 78 blanks.
  const LayoutCase cases[] = {
      {"a sequence ends at its final byte, not the next known letter",
       "\x1B[2X"
       "ab\x1BQ"
       "cd\x1B[?7h"
       "ef\x1B[K"
       "gh",
       {"abcdefgh"}},
      {"ESC and one final byte are one escape sequence",
       "a\x1B"
       "Qb\x1B(Bc",
       {"abc"}},
      {"row and column 0 mean 1",
       "x\r\n\x1B[0;0HAB\r\nC\x1B[99CD",
       {"AB", "C" + std::string(78, ' ') + "D"}},
      {"forward stops at the last column", "\x1B[99Cxy", {std::string(79, ' ') + "x", "y"}},
  };
  for (const LayoutCase& c : cases) EXPECT_EQ(rows_of(read(c.bytes).canvas), c.rows) << c.name;
}

struct ColourCase {
  const char* name;
  std::string bytes;
  bool ice;
  std::uint8_t attribute;  // of the last cell drawn, an X
};

TEST(AnsReader, ColoursInPcAttributes) {
  // ANSI and PC colours swap the red and blue bits, so 31 gives 4 and 34 gives 1. Inverse swaps
  // only the three low colour bits: 1;44;37 is 0x1F and becomes 0x79, with the bright bit still in
  // the foreground. Full red 255;0;0 becomes 4 because dark red is 85 off in one channel, while
  // bright red is 85 off in two.
  const ColourCase cases[] = {
      {"the start is grey on black", "X", false, 0x07},
      {"ANSI red is PC red", "\x1B[31mX", false, 0x04},
      {"ANSI blue is PC blue", "\x1B[34mX", false, 0x01},
      {"bold brightens the foreground", "\x1B[1;33mX", false, 0x0E},
      {"bold given after the colour", "\x1B[36m\x1B[1mX", false, 0x0B},
      {"background", "\x1B[44;37mX", false, 0x17},
      {"blink sets bit 7", "\x1B[5;41mX", false, 0xC7},
      {"blink is bit 7 with iCE colours too", "\x1B[5;42mX", true, 0xA7},
      {"0 resets everything", "\x1B[1;5;7;31;44m\x1B[0mX", false, 0x07},
      {"no parameter is 0", "\x1B[1;31m\x1B[mX", false, 0x07},
      {"inverse keeps the bright foreground", "\x1B[1;44;37m\x1B[7mX", false, 0x79},
      {"inverse off", "\x1B[31;42m\x1B[7m\x1B[27mX", false, 0x24},
      {"22 and 25 end bold and blink", "\x1B[1;5m\x1B[22;25mX", false, 0x07},
      {"39 and 49 give the default colours", "\x1B[31;44m\x1B[39;49mX", false, 0x07},
      {"PabloDraw 24-bit foreground", "\x1B[1;255;0;0tX", false, 0x04},
      {"PabloDraw 24-bit background", "\x1B[0;0;0;170tX", false, 0x17},
      {"a 24-bit background without iCE is a dark one", "\x1B[0;255;255;85tX", false, 0x77},
      {"a bright 24-bit background with iCE", "\x1B[0;255;255;85tX", true, 0xE7},
      {"38;2 foreground", "\x1B[38;2;85;255;85mX", false, 0x0A},
      {"38;5 foreground", "\x1B[38;5;196mX", false, 0x04},
      {"an SGR that cannot be read is dropped", "\x1B[31;38mX", false, 0x04},
  };
  for (const ColourCase& c : cases) {
    ArtImage image = read(c.bytes, c.ice);
    // The search runs backwards because blank cells follow the X in its row.
    int last = image.canvas.width * image.canvas.height - 1;
    while (last > 0 && image.canvas.cells[last].character != 'X') --last;
    // An empty canvas leaves last at -1, which must not be used as an index.
    ASSERT_GE(last, 0) << c.name;
    EXPECT_EQ(image.canvas.cells[last].attribute, c.attribute) << c.name;
  }
}

TEST(AnsReader, WarnsOnceOfReducedColours) {
  // Three colours in both notations, the t sequence and 38;2, must share a single warning, and
  // plain SGR colours must give none.
  ArtImage image = read("\x1B[1;1;2;3tX\x1B[0;4;5;6tY\x1B[38;2;1;1;1mZ");
  ASSERT_EQ(image.warnings.size(), 1u);
  EXPECT_NE(image.warnings[0].find("nearest of the 16 VGA colours"), std::string::npos);
  EXPECT_TRUE(read("\x1B[1;31mX").warnings.empty());
}

TEST(AnsReader, WidthComesFromTheCanvas) {
  ArtImage image;
  image.canvas.width = 4;
  // With 4 columns, e and f wrap to the second row, the move by 9 stops at column 3 and x lands
  // there, leaving one blank.
  read_ans("abcdef\x1B[9Cx", image);
  EXPECT_EQ(rows_of(image.canvas), (std::vector<std::string>{"abcd", "ef x"}));
}

TEST(AnsReader, StopsGrowingAtTheTallestCanvas) {
  std::string bytes;
  // The ten moves ask for 99,990 rows in all; the lower bound of 40000 makes sure that the canvas
  // does grow a long way before it is held.
  for (int i = 0; i < 10; ++i) bytes += "\x1B[9999Bx";
  ArtImage image = read(bytes);
  EXPECT_LE(image.canvas.height, max_height(image.canvas));
  EXPECT_GT(image.canvas.height, 40000);
  ASSERT_FALSE(image.warnings.empty());
  EXPECT_NE(image.warnings[0].find("taller than"), std::string::npos);
}

}  // namespace
}  // namespace korvel::test

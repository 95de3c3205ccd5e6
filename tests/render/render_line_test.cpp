/*
 * Checks how one stored line becomes a fixed number of screen cells. render_line walks the bytes,
 * writes a cell for each shown character, lets escape sequences change the current colour without
 * using a cell, and pads with blanks up to the line width. It returns the index of the line end it
 * met, or -1 if it met none. Width and default colour come from the global slide header, and the
 * current colour lives on in attr_state after the call, so tests set these before drawing.
 */
#include "render/render_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/render/screen_probe.h"

namespace korvel::test {
namespace {

using namespace std::string_literals;

// A stored line: the bytes and their terminating NUL, writable.
std::vector<std::uint8_t> stored_line(const std::string& text) {
  // Copying by iterators keeps NUL bytes inside the text, which a case further down relies on.
  std::vector<std::uint8_t> line(text.begin(), text.end());
  line.push_back(0);
  return line;
}

// Leaves off the final NUL so that the result can be compared with the string the line was made
// from.
std::string as_text(const std::vector<std::uint8_t>& line) {
  return std::string(line.begin(), line.end() - 1);
}

class RenderLineTest : public ::testing::Test {
 protected:
  // Default colour 0x17 and ten columns hold for each test unless it sets its own; the table of
  // escape cases depends on both.
  void SetUp() override {
    reset_render_world();
    slide_text.header.default_attr = 0x17;
    slide_text.header.line_width = 10;
  }
};

struct EscapeCase {
  std::string bytes;
  std::uint8_t attribute, bold, blink;  // before
  std::uint8_t attribute_after, bold_after, blink_after;
  std::string shown;  // the 10 cells' characters
};

TEST_F(RenderLineTest, EscapeSequencesChangeTheColour) {
  const std::string blank10(10, ' ');
  // An attribute holds the background in the high half and the foreground in the low half, with
  // bold as 0x08 and blink as 0x80 merged in after a change. So "1;31" on 0x17 gives red 4 on
  // background 1 plus 8, 0x1C. Code 7 swaps the halves of 0x1F to 0xF1, and the bold bit makes
  // that 0xF9. Even an empty sequence merges the bits, turning 0x17 into 0x1F, but a lone escape
  // byte does not. In "[01m" the 0 already acts as a reset and "1m" is shown as text.
  const EscapeCase cases[] = {
      {"\x1B[31mWorld", 0x17, 0, 0, 0x14, 0, 0, "World     "},
      {"\x1B[1;31m", 0x17, 0, 0, 0x1C, 0x08, 0, blank10},
      {"\x1B[31;1m", 0x17, 0, 0, 0x1C, 0x08, 0, blank10},
      {"\x1B[5m", 0x17, 0, 0, 0x97, 0, 0x80, blank10},
      {"\x1B[5;32m", 0x17, 0, 0, 0x92, 0, 0x80, blank10},
      {"\x1B[0m", 0x9F, 0x08, 0x80, 0x17, 0, 0, blank10},
      {"\x1B[0;1m", 0x42, 0, 0x80, 0x1F, 0x08, 0, blank10},
      {"\x1B[7m", 0x1F, 0x08, 0, 0xF9, 0x08, 0, blank10},
      {"\x1B[7m", 0x8E, 0, 0, 0xE8, 0, 0, blank10},
      {"\x1B[8m", 0x70, 0, 0, 0x77, 0, 0, blank10},
      {"\x1B[8m", 0x1E, 0, 0, 0x1F, 0, 0, blank10},
      {"\x1B[8m", 0xC2, 0, 0, 0xCE, 0, 0, blank10},
      {"\x1B[44m", 0x9F, 0, 0x80, 0x9F, 0, 0x80, blank10},
      {"\x1B[44m", 0x17, 0, 0x80, 0x97, 0, 0x80, blank10},
      {"\x1B[31m", 0x17, 0x08, 0, 0x1C, 0x08, 0, blank10},
      {"\x1B[39m", 0x10, 0, 0, 0x17, 0, 0, blank10},
      {"\x1B[39m", 0x18, 0, 0, 0x1F, 0, 0, blank10},
      {"\x1B[49m", 0x0F, 0, 0, 0x7F, 0, 0, blank10},
      {"\x1B[49m", 0x8F, 0, 0, 0xFF, 0, 0, blank10},
      {"\x1B[mX", 0x17, 0x08, 0, 0x1F, 0x08, 0, "X         "},
      {"\x1B[mmX", 0x17, 0, 0, 0x17, 0, 0, "X         "},
      {"\x1B[01m", 0x42, 0x08, 0x80, 0x17, 0, 0, "1m        "},
      {"\x1B[3;1m", 0x10, 0, 0, 0x17, 0, 0, "1m        "},
      {"\x1B[3;1m", 0x1C, 0, 0, 0x1F, 0, 0, "1m        "},
      {"\x1B[2J", 0x17, 0, 0x80, 0x97, 0, 0x80, "J         "},
      {"\x1B[6;9;2m", 0x17, 0, 0, 0x17, 0, 0, blank10},
      {"\x1B;31m", 0x17, 0, 0, 0x14, 0, 0, blank10},
      {"\x1BmA\x1BMB", 0x17, 0, 0, 0x17, 0, 0, "AB        "},
      {"\x1BxA", 0x17, 0, 0, 0x17, 0, 0, "xA        "},
      {"\x1B\x1B[31m\x1B[1m", 0x17, 0, 0, 0x1C, 0x08, 0, blank10},
      {"\x1B[3\nX", 0x10, 0, 0, 0x17, 0, 0, "X         "},
      {"\x1B[\n  ", 0x17, 0x08, 0, 0x1F, 0x08, 0, blank10},
      // Cut off by the end of the line.
      {"\x1B", 0x17, 0x08, 0, 0x17, 0x08, 0, blank10},
      {"\x1B[", 0x17, 0x08, 0, 0x1F, 0x08, 0, blank10},
      {"\x1B[3", 0x10, 0, 0, 0x17, 0, 0, blank10},
      {"\x1B[4", 0x01, 0, 0x80, 0xF1, 0, 0x80, blank10},
      {"\x1B[1;", 0x17, 0, 0, 0x1F, 0x08, 0, blank10},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    // Sets all three parts afresh, since the case before has left its own colour behind.
    attr_state = AttrState{c.attribute, c.bold, c.blink};
    std::vector<std::uint8_t> line = stored_line(c.bytes);
    render_line(1, 1, line.data());
    EXPECT_EQ(attr_state.attribute, c.attribute_after);
    EXPECT_EQ(attr_state.bold_bit, c.bold_after);
    EXPECT_EQ(attr_state.blink_bit, c.blink_after);
    EXPECT_EQ(screen_text(1, 1, 10), c.shown);
    // In these cases the colour is settled before the first cell is drawn, so text and padding
    // alike must have the final attribute.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(attr_at(i), c.attribute_after) << "cell " << i;
    EXPECT_TRUE(cell_untouched(10));
  }
}

TEST_F(RenderLineTest, ColourDigitsSelectPcColours) {
  // Escape codes count red as 1 and blue as 4, PC attributes the other way round. Red and blue
  // therefore trade places: digit 1 gives 4, digit 3 (yellow) gives 6, and digits 0, 2, 5 and 7
  // stay the same.
  const std::uint8_t pc_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int digit = 0; digit < 8; ++digit) {
    SCOPED_TRACE(digit);
    std::string foreground = "\x1B[3"s + static_cast<char>('0' + digit) + "m";
    std::string background = "\x1B[4"s + static_cast<char>('0' + digit) + "m";
    // Both high bits are set beforehand to show that a change replaces its own half and leaves the
    // other: code 31 gives 0x84, code 41 gives 0x48.
    attr_state = AttrState{0x88, 0, 0};
    render_line(1, 1, stored_line(foreground).data());
    EXPECT_EQ(attr_state.attribute, 0x80 | pc_colour[digit]);
    attr_state = AttrState{0x88, 0, 0};
    render_line(1, 1, stored_line(background).data());
    EXPECT_EQ(attr_state.attribute, 0x08 | (pc_colour[digit] << 4));
  }
}

TEST_F(RenderLineTest, ColourChangesMidLineAndTheLineEndIsCut) {
  slide_text.header.line_width = 20;
  attr_state.attribute = 0x17;
  std::vector<std::uint8_t> line = stored_line("Hello \x1B[31mWorld\n  ");
  // Six bytes of "Hello ", five of the escape sequence and five of "World" put the line break at
  // index 16. The spaces behind it are not read as text.
  EXPECT_EQ(render_line(1, 1, line.data()), 16);
  EXPECT_EQ(screen_text(1, 1, 20), "Hello World         ");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(attr_at(i), i < 6 ? 0x17 : 0x14) << "cell " << i;
  EXPECT_EQ(as_text(line), "Hello \x1B[31mWorld\n  "s);
  EXPECT_EQ(attr_state.attribute, 0x14);
}

struct LineEndCase {
  const char* name;
  std::string bytes;
  int width;
  std::string shown;
  int end;  // where the drawing found the line's end, or -1
};

TEST_F(RenderLineTest, FindsTheLineEndItReachesAndLeavesTheLineAlone) {
  // A tab is drawn as one blank and does not end the line; a carriage return or line feed does.
  // Right after an escape's "[" or digit those same bytes are swallowed, so the sixth row ends
  // only at index 8. The end is reported only if the drawing gets there: with all five cells
  // filled by "ABCDE", the line feed behind them gives -1.
  const LineEndCase cases[] = {
      {"tab", "a\tb\n  ", 6, "a b   ", 3},
      {"carriage return", "ab\rcd", 5, "ab   ", 2},
      {"only the first line end", "a\nb\n", 4, "a   ", 1},
      {"nothing after the NUL", "ab\0XY"s, 5, "ab   ", -1},
      {"line end behind the last cell", "ABCDE\t\n", 5, "ABCDE", -1},
      {"escapes take line ends as parameters", "\x1B[\t\x1B[3\rZ\n", 3, "Z  ", 8},
      {"control and high bytes shown", "\x01\x7F\xB0\xFF\x1A\n", 6, "\x01\x7F\xB0\xFF\x1A ", 5},
  };
  for (const LineEndCase& c : cases) {
    SCOPED_TRACE(c.name);
    slide_text.header.line_width = static_cast<std::int16_t>(c.width);
    std::vector<std::uint8_t> line = stored_line(c.bytes);
    EXPECT_EQ(render_line(1, 1, line.data()), c.end);
    EXPECT_EQ(screen_text(1, 1, c.width), c.shown);
    // The line is only read; the end is reported by the return value, not by writing a NUL into
    // the text.
    EXPECT_EQ(as_text(line), c.bytes);
  }
}

TEST_F(RenderLineTest, EscapeBehindTheLastCellIsNotApplied) {
  slide_text.header.line_width = 5;
  attr_state.attribute = 0x14;
  // Drawing stops once the fifth cell is filled, so the reset behind it is not read. Had it been,
  // the colour would be 0x17.
  std::vector<std::uint8_t> line = stored_line("ABCDE\x1B[0mF\n");
  render_line(1, 1, line.data());
  EXPECT_EQ(screen_text(1, 1, 5), "ABCDE");
  EXPECT_EQ(attr_state.attribute, 0x14);
}

TEST_F(RenderLineTest, NoWidthDrawsAndReadsNothing) {
  for (std::int16_t width : {0, -1, -32768}) {
    SCOPED_TRACE(width);
    slide_text.header.line_width = width;
    attr_state = AttrState{0x17, 0, 0};
    // The sequence would set both bold and blink if it were read, so unchanged state shows that
    // the loop did not start.
    std::vector<std::uint8_t> line = stored_line("\x1B[1;5m\tA\n");
    EXPECT_EQ(render_line(1, 1, line.data()), -1);
    EXPECT_EQ(attr_state.attribute, 0x17);
    EXPECT_EQ(attr_state.bold_bit, 0);
    EXPECT_EQ(as_text(line), "\x1B[1;5m\tA\n");
    EXPECT_TRUE(cell_untouched(0));
  }
}

struct PlacementCase {
  std::int32_t column, row;
  int width;
  int first_cell;  // screen index of the first cell written, if any
  int written;
};

TEST_F(RenderLineTest, PlacesCellsInScreenOrderAndDropsTheRest) {
  // A cell's index is (row - 1) * 80 + column - 1, counting on across row ends, and indexes
  // outside 0 to 1999 are dropped. Column -10 in row 1 starts at -11, so of 20 cells the last nine
  // land on 0 to 8. Column 41 in row 0 starts at -40 and leaves 20 of 60. With the INT_MAX and
  // INT_MIN rows the same sum does not fit in 32 bits, and still nothing may be drawn.
  const PlacementCase cases[] = {
      {41, 25, 60, cell_index(41, 25), 40},
      {61, 3, 30, cell_index(61, 3), 30},
      {1, 1, 80, 0, 80},
      {80, 25, 2, screen_cells - 1, 1},
      {-10, 1, 20, 0, 9},
      {41, 0, 60, 0, 20},
      {1, 0, 80, 0, 0},
      {1, 26, 10, 0, 0},
      {200, 1, 10, 199, 10},
      {32767, 32767, 80, 0, 0},
      {-32768, -32768, 80, 0, 0},
      {INT_MAX, INT_MAX, 80, 0, 0},
      {INT_MIN, INT_MIN, 80, 0, 0},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.column << "," << c.row << " width " << c.width);
    reset_render_world();
    slide_text.header.line_width = static_cast<std::int16_t>(c.width);
    attr_state.attribute = 0x1E;
    // The text is as long as the width, so there is no padding and each cell written must hold an
    // X.
    std::vector<std::uint8_t> line = stored_line(std::string(c.width, 'X'));
    render_line_at(c.column, c.row, line.data());
    int count = 0;
    for (int i = 0; i < screen_cells; ++i) {
      if (cell_untouched(i)) continue;
      EXPECT_GE(i, c.first_cell);
      EXPECT_LT(i, c.first_cell + c.written);
      EXPECT_EQ(char_at(i), 'X');
      EXPECT_EQ(attr_at(i), 0x1E);
      ++count;
    }
    // With the bounds checked in the loop, the right count also proves that the run has no gaps.
    EXPECT_EQ(count, c.written);
  }
}

TEST_F(RenderLineTest, SixteenBitEntryPlacesLikeTheWideOne) {
  slide_text.header.line_width = 30;
  std::vector<std::uint8_t> line = stored_line(std::string(30, 'Y'));
  // Same start and width as a row of the table above: 20 cells reach column 80 and ten go on in
  // row 4. The cells just before and just behind the run must stay untouched.
  render_line(61, 3, line.data());
  EXPECT_EQ(screen_text(61, 3, 20), std::string(20, 'Y'));
  EXPECT_EQ(screen_text(1, 4, 10), std::string(10, 'Y'));
  EXPECT_TRUE(cell_untouched(cell_index(11, 4)));
  EXPECT_TRUE(cell_untouched(cell_index(60, 3)));
}

TEST_F(RenderLineTest, ResetRestoresTheLoadedDefault) {
  attr_state = AttrState{0x42, 0x08, 0x80};
  slide_text.header.default_attr = 0x130;  // only the low byte counts
  // The reset also clears the bold and blink bits; had they been merged in, 0x30 would have become
  // 0xB8.
  render_line(1, 1, stored_line("\x1B[0m").data());
  EXPECT_EQ(attr_state.attribute, 0x30);
}

}  // namespace
}  // namespace korvel::test

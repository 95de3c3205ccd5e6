/*
 * Checks the text that asks for a larger terminal, and how it is laid over a PC screen. The
 * overlay tests fill both bytes of each cell with 'x', so any byte the notice changes stands out.
 */
#include "terminal_codec/size_notice.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

TEST(SizeNotice, NamesTheTerminalsSizeOnlyWhileItIsTooSmall) {
  struct Case {
    int columns, rows;
    const char* text;
  };
  // 79 x 25 and 80 x 24 each miss the needed size by one, in one direction only.
  const Case cases[] = {{60, 20, "terminal 60 x 20: the slides need 80 x 25"},
                        {79, 25, "terminal 79 x 25: the slides need 80 x 25"},
                        {80, 24, "terminal 80 x 24: the slides need 80 x 25"},
                        {80, 25, ""},
                        {200, 60, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(size_notice_text(c.columns, c.rows), c.text) << c.columns << "x" << c.rows;
  }
}

// The notice takes the top row as far as the terminal shows it, and nothing
// else; a terminal narrower than the text gets what fits.
TEST(SizeNotice, TakesTheTopRowAsWideAsTheTerminal) {
  Screen screen;
  screen.cells.fill('x');
  overlay_size_notice(screen, 60, 20);
  const std::string text = "terminal 60 x 20: the slides need 80 x 25";
  // The text has 41 characters: columns 0 to 40 show it, 41 to 59 are blanked and 60 to 79 keep
  // their 'x'.
  for (int column = 0; column < 80; ++column) {
    const char shown = static_cast<char>(screen.cells[2 * column]);
    if (column < static_cast<int>(text.size())) {
      EXPECT_EQ(shown, text[column]) << column;
    }
    if (column >= static_cast<int>(text.size()) && column < 60) {
      EXPECT_EQ(shown, ' ') << column;
    }
    if (column >= 60) {
      EXPECT_EQ(shown, 'x') << column;
    }
    if (column < 60) {
      EXPECT_EQ(screen.cells[2 * column + 1] & 0x80, 0) << "blinks at " << column;
    }
  }
  for (std::size_t at = 160; at < screen.cells.size(); ++at) ASSERT_EQ(screen.cells[at], 'x');
  Screen narrow;
  narrow.cells.fill('x');
  overlay_size_notice(narrow, 20, 10);
  // Byte 38 is the character of column 19, the last one shown; byte 40 begins the first cell
  // beyond the edge.
  EXPECT_EQ(narrow.cells[38], 'h');  // "terminal 20 x 10: th", cut at column 20
  EXPECT_EQ(narrow.cells[40], 'x');
  Screen large;
  large.cells.fill('x');
  overlay_size_notice(large, 80, 25);
  for (std::uint8_t byte : large.cells) ASSERT_EQ(byte, 'x');
}

}  // namespace
}  // namespace korvel::test

// The text screen and console on the virtual host.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/virtual/virtual_host.h"
#include "show/program_state.h"

namespace korvel::test {
namespace {

// Calls the text screen and console routines, then reads back the raw cell memory, the console
// fields of pc_state() and the output collected by the virtual host. All of that is global, so it
// is reset before each test, which may then count on blank cells in attribute 0x07. A cell is two
// bytes, glyph then attribute, stored row by row; columns and rows count from 1 in the calls and
// from 0 in memory. The last tests follow output through its phases: before set_text_mode, during
// the show, and after release_screen.
class Console : public ::testing::Test {
 protected:
  void SetUp() override { reset_program_state(); }
};

std::uint8_t char_at(int column, int row) {
  // With 80 columns, column 3 of row 4 is cell 3 * 80 + 2 = 242, so its glyph is byte 484. The
  // position must lie on the screen.
  return screen_memory()[2 * ((row - 1) * screen_columns + (column - 1))];
}

std::uint8_t attr_at(int column, int row) {
  return screen_memory()[2 * ((row - 1) * screen_columns + (column - 1)) + 1];
}

std::string row_text(int row, int from, int count) {
  // Reads glyphs only, so colours need a check of their own. A count that runs past column 80 goes
  // on into the next row, because the rows lie end to end.
  std::string text;
  for (int c = from; c < from + count; ++c) text += static_cast<char>(char_at(c, row));
  return text;
}

// The console's cursor: column, row.
std::pair<int, int> cursor() {
  return {pc_state().console.cursor_column, pc_state().console.cursor_row};
}

// The first cell (from 0) of cells first..last that is not glyph in
// attribute; -1 when they all are.
int first_cell_not(std::uint8_t glyph, std::uint8_t attribute, const std::uint8_t* screen,
                   int first = 0, int last = screen_cells - 1) {
  // Both ends are included, so starting at 24 * screen_columns with the default end covers just
  // the bottom row.
  for (int i = first; i <= last; ++i) {
    if (screen[2 * i] != glyph || screen[2 * i + 1] != attribute) return i;
  }
  return -1;
}

void fill_screen(std::uint8_t glyph, std::uint8_t attribute) {
  // Goes straight to memory, past the console, so the cursor and the console attribute stay as
  // they were.
  for (int i = 0; i < screen_cells; ++i) {
    screen_memory()[2 * i] = glyph;
    screen_memory()[2 * i + 1] = attribute;
  }
}

TEST_F(Console, ControlCharactersMoveTheCursor) {
  set_console_attr(0x1E);
  move_cursor(5, 3);
  // "ab" fills columns 5 and 6 of row 3; CR goes to column 1 for X; LF drops to column 2 of row 4
  // for Y; backspace returns there and Z replaces Y. The bell is counted and moves nothing.
  console_print("ab\rX\nY\bZ\a");
  // CR back to column 1, LF down keeping the column, backspace one left.
  EXPECT_EQ(row_text(3, 5, 2), "ab");
  EXPECT_EQ(char_at(1, 3), 'X');
  EXPECT_EQ(char_at(2, 4), 'Z');
  EXPECT_EQ(char_at(3, 4), ' ');  // the boot screen, untouched
  EXPECT_EQ(attr_at(3, 4), 0x07);
  EXPECT_EQ(attr_at(1, 3), 0x1E);
  EXPECT_EQ(attr_at(2, 4), 0x1E);
  EXPECT_EQ(cursor(), std::make_pair(3, 4));
  EXPECT_EQ(pc_state().bells_pending, 1);
  move_cursor(1, 10);
  console_print("\b");
  EXPECT_EQ(pc_state().console.cursor_column, 1);
}

// The machine starts on the screen a PC leaves after boot, and the console
// attribute set_text_mode takes is the one under the cursor there: a cleared
// screen is the start screen again, wherever the cursor stood.
TEST_F(Console, TheStartScreenIsBlanksInTheConsoleAttribute) {
  // The start screen has to be copied, since clear_screen writes over the memory it is later
  // compared with.
  std::uint8_t start[screen_bytes];
  std::memcpy(start, screen_memory(), screen_bytes);
  ASSERT_EQ(first_cell_not(' ', 0x07, start), -1);
  // If set_text_mode left 0x4E in place, clear_screen would blank the cells in that colour and the
  // comparison would fail.
  set_console_attr(0x4E);
  set_text_mode();
  const int column = pc_state().console.cursor_column, row = pc_state().console.cursor_row;
  EXPECT_EQ(pc_state().console.attribute, attr_at(column, row));
  console_print("dirty");
  clear_screen();
  EXPECT_EQ(std::memcmp(start, screen_memory(), screen_bytes), 0);
}

TEST_F(Console, EveryByteThatIsNotAControlIsAGlyph) {
  move_cursor(1, 1);
  const char bytes[] = {0x01, 0x09, 0x1B, static_cast<char>(0xDA), static_cast<char>(0xFF)};
  // The array has no terminating zero, so its length is passed along.
  console_write(bytes, sizeof bytes);
  for (std::size_t i = 0; i < sizeof bytes; ++i) {
    // char may be signed, and 0xDA would then compare as -38 instead of 218.
    EXPECT_EQ(char_at(static_cast<int>(i) + 1, 1), static_cast<std::uint8_t>(bytes[i]));
  }
}

TEST_F(Console, WrapOnGoesToTheNextRow) {
  set_console_wrap(1);
  move_cursor(79, 2);
  console_print("abc");
  EXPECT_EQ(char_at(79, 2), 'a');
  EXPECT_EQ(char_at(80, 2), 'b');
  EXPECT_EQ(char_at(1, 3), 'c');
  EXPECT_EQ(cursor(), std::make_pair(2, 3));
}

TEST_F(Console, WrapOffStaysOnTheSameRow) {
  set_console_wrap(0);
  move_cursor(79, 2);
  console_print("abc");
  EXPECT_EQ(char_at(80, 2), 'b');
  // With wrap off the column still returns to 1 but the row stays, so c lands at the start of row
  // 2 and row 3 remains untouched.
  EXPECT_EQ(char_at(1, 2), 'c');
  EXPECT_EQ(char_at(1, 3), ' ');
  EXPECT_EQ(attr_at(1, 3), 0x07);
  EXPECT_EQ(pc_state().console.cursor_row, 2);
}

TEST_F(Console, MovingBelowTheLastRowScrollsWithABlankRowInTheConsoleAttribute) {
  fill_screen('x', 0x07);
  // A marker that reaches row 1 only if the screen moves up by one row.
  screen_memory()[2 * screen_columns] = 'S';  // column 1 of row 2
  set_console_attr(0x4F);
  move_cursor(1, 25);
  // The text goes into row 25, and the line feed then scrolls it up to row 24.
  console_print("end\n");
  EXPECT_EQ(char_at(1, 1), 'S');
  EXPECT_EQ(row_text(24, 1, 3), "end");
  // The old cells were in 0x07, so finding 0x4F shows that the new row takes the current attribute
  // and not that of the row above.
  EXPECT_EQ(first_cell_not(' ', 0x4F, screen_memory(), 24 * screen_columns), -1);
  EXPECT_EQ(pc_state().console.cursor_row, 25);
}

TEST_F(Console, WritingTheLastCellWithWrapOnScrolls) {
  set_console_wrap(1);
  move_cursor(80, 25);
  // Filling the last column wraps to a row below the screen, so the scroll comes at once and does
  // not wait for another character: z is already in row 24.
  console_print("z");
  EXPECT_EQ(char_at(80, 24), 'z');
  EXPECT_EQ(cursor(), std::make_pair(1, 25));
}

TEST_F(Console, ForegroundAndBackgroundChangeOnlyTheirBits) {
  struct Case {
    std::uint8_t before;
    bool foreground;
    std::uint8_t colour;
    std::uint8_t after;
  };
  // Foreground replaces the low four bits and bit 7, keeping 0x70 of the old value: 0x1E with 0x8C
  // gives 0x10 | 0x8C = 0x9C. Background takes three bits of the colour and keeps 0x8F: 0x8E with
  // 0x0C gives 0x8E | 0x40 = 0xCE.
  const Case cases[] = {
      {0x1E, true, 0x07, 0x17},  {0x1E, true, 0x8C, 0x9C},  {0xF0, true, 0x0F, 0x7F},
      {0x4F, true, 0x70, 0x40},  {0x1E, false, 0x00, 0x0E}, {0x8E, false, 0x0C, 0xCE},
      {0x07, false, 0xFF, 0x77}, {0xFF, false, 0x08, 0x8F},
  };
  for (const Case& c : cases) {
    set_console_attr(c.before);
    if (c.foreground) {
      set_console_foreground(c.colour);
    } else {
      set_console_background(c.colour);
    }
    EXPECT_EQ(pc_state().console.attribute, c.after)
        << std::hex << int(c.before) << (c.foreground ? " fg " : " bg ") << int(c.colour);
  }
}

TEST_F(Console, ClearScreenBlanksInTheConsoleAttributeAndHomesTheCursor) {
  fill_screen('x', 0x07);
  set_console_attr(0x30);
  move_cursor(40, 12);
  clear_screen();
  EXPECT_EQ(first_cell_not(' ', 0x30, screen_memory()), -1);
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

TEST_F(Console, CursorPositionsOffTheScreenAreHeldToIt) {
  // With wrap on, writing the bottom right cell would scroll and carry both letters away from the
  // cells checked below.
  set_console_wrap(0);
  move_cursor(0, 0);
  console_print("a");
  move_cursor(200, 99);
  console_print("b");
  EXPECT_EQ(char_at(1, 1), 'a');
  EXPECT_EQ(char_at(80, 25), 'b');
}

TEST_F(Console, TextModeKeepsTheScreenAndRestoresTheStartAttribute) {
  fill_screen('q', 0x12);
  // Differs from both the fill and the attribute set next, so 0x1F can only have come from this
  // field.
  pc_state().console.start_attribute = 0x1F;
  set_console_attr(0x40);
  set_text_mode();
  EXPECT_EQ(pc_state().console.attribute, 0x1F);
  EXPECT_EQ(char_at(40, 12), 'q');
  EXPECT_TRUE(pc_state().show_started);
}

TEST_F(Console, SaveAndPutCopyTheRectangleRowByRow) {
  for (int i = 0; i < screen_cells; ++i) {
    // Each cell holds its own number, low byte as glyph and high byte as attribute, so a copied
    // cell tells where it came from: column 79 of row 24 is cell 1918, or 0x77E, stored as 7E 07.
    screen_memory()[2 * i] = static_cast<std::uint8_t>(i);
    screen_memory()[2 * i + 1] = static_cast<std::uint8_t>(i >> 8);
  }
  std::vector<std::uint8_t> saved(2 * 3 * 2);
  save_rect(79, 24, 80, 25, saved.data());
  // Row 24 columns 79-80, then row 25 columns 79-80.
  const int first[] = {23 * 80 + 78, 23 * 80 + 79, 24 * 80 + 78, 24 * 80 + 79};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(saved[2 * k], static_cast<std::uint8_t>(first[k]));
    EXPECT_EQ(saved[2 * k + 1], static_cast<std::uint8_t>(first[k] >> 8));
  }
  const std::vector<std::uint8_t> patch = {'a', 1, 'b', 2, 'c', 3, 'd', 4, 'e', 5, 'f', 6};
  put_rect(1, 1, 3, 2, patch.data());
  // Column 4 still holds cell number 3, which shows that the copy stopped at the right edge of the
  // rectangle.
  EXPECT_EQ(row_text(1, 1, 4), std::string("abc") + char(3));
  EXPECT_EQ(row_text(2, 1, 3), "def");
  EXPECT_EQ(attr_at(3, 2), 6);
}

TEST_F(Console, BadRectanglesCopyNothing) {
  struct Rect {
    int l, t, r, b;
  };
  // Sides off the screen and sides in reverse order are refused whole, not clipped: {80, 25, 81,
  // 25} contains one real cell and still copies nothing.
  const Rect bad[] = {{0, 1, 5, 5},   {1, 0, 5, 5},  {1, 1, 81, 5}, {1, 1, 5, 26},
                      {6, 1, 5, 5},   {1, 6, 5, 5},  {-3, 1, 2, 2}, {80, 25, 81, 25},
                      {81, 1, 81, 1}, {1, 26, 1, 26}};
  fill_screen('x', 0x07);
  std::uint8_t before[screen_bytes];
  std::memcpy(before, screen_memory(), screen_bytes);
  for (const Rect& r : bad) {
    // 0xEE differs from the x on the screen, so a copy starting at the first byte would show.
    std::vector<std::uint8_t> buffer(2 * screen_cells + 16, 0xEE);
    save_rect(r.l, r.t, r.r, r.b, buffer.data());
    EXPECT_EQ(buffer[0], 0xEE) << r.l << "," << r.t << "," << r.r << "," << r.b;
    std::vector<std::uint8_t> source(2 * screen_cells + 16, 'Q');
    put_rect(r.l, r.t, r.r, r.b, source.data());
    EXPECT_EQ(std::memcmp(before, screen_memory(), screen_bytes), 0)
        << r.l << "," << r.t << "," << r.r << "," << r.b;
  }
}

TEST_F(Console, StandardOutputGoesToTheProcessOutsideTheShow) {
  standard_output("before");
  EXPECT_EQ(virtual_output(), "before");
  EXPECT_EQ(char_at(1, 1), ' ');
  set_text_mode();
  standard_output("during\r\n");
  // During the show the text is drawn on the screen and held in pending_output, while the
  // process's own output stays as it was.
  EXPECT_EQ(virtual_output(), "before");
  EXPECT_EQ(row_text(1, 1, 6), "during");
  EXPECT_EQ(pc_state().pending_output, "during\r\n");
  release_screen();
  standard_output("after");
  // Leaving the show does not send the held text by itself, so "during" is absent here.
  EXPECT_EQ(virtual_output(), "beforeafter");
}

TEST_F(Console, ClearScreenEmptiesThePendingOutput) {
  set_text_mode();
  standard_output("old ");
  clear_screen();
  standard_output("new");
  EXPECT_EQ(pc_state().pending_output, "new");
}

TEST_F(Console, AfterReleaseTheConsoleIsEchoedAsWellAsWritten) {
  set_text_mode();
  console_print("hidden");
  EXPECT_EQ(virtual_output(), "");
  release_screen();
  set_console_attr(0x1E);
  move_cursor(1, 1);
  // The echo passes the control bytes on unchanged, while the screen acts on them: LF and CR put
  // the text at column 1 of row 2.
  console_print("\n\r Box \a");
  EXPECT_EQ(virtual_output(), "\n\r Box \a");
  EXPECT_EQ(row_text(2, 1, 5), " Box ");
  EXPECT_EQ(attr_at(2, 2), 0x1E);
}

}  // namespace
}  // namespace korvel::test

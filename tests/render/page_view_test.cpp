/*
 * Checks how a page of a slide text is drawn into the screen cells. A test loads bytes whose first
 * line is a header giving lines per page, width, row, column and colour; start_text_view then sets
 * the colour, and show_page draws the lines from a given top with a footer row below them. The
 * loaded text, the current colour and the screen are global, so they are reset before each test
 * and again inside loops that load several texts. Cells not written since the reset can be told
 * apart, which is how the tests prove that nothing was drawn outside the window.
 */
#include "render/page_view.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/render/screen_probe.h"

namespace korvel::test {
namespace {

// Loads a text of `count` lines "L0", "L1", ... under the given header.
void load_numbered(const std::string& header, int count) {
  std::string bytes = header + "\n";
  for (int i = 0; i < count; ++i) bytes.append("L").append(std::to_string(i)).append("\n");
  // A failed ASSERT leaves only this helper, not the calling test, so the view is then not started
  // and later checks in the test fail as well.
  ASSERT_EQ(parse_slide_text(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 1);
  start_text_view(slide_text.header);
}

void load_bytes(const std::string& bytes) {
  ASSERT_EQ(parse_slide_text(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 1);
  start_text_view(slide_text.header);
}

// Holds only if the world was reset before the drawing under test, since any earlier drawing
// counts as a touch.
bool row_untouched(int row) {
  for (int column = 1; column <= screen_columns; ++column) {
    if (!cell_untouched(cell_index(column, row))) return false;
  }
  return true;
}

class PageViewTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_render_world(); }
  void TearDown() override { release_slide_text(); }
};

TEST_F(PageViewTest, ANewTextStartsInItsDefaultColourKeepingBoldAndBlink) {
  attr_state = AttrState{0x42, 0x08, 0x80};
  const std::string bytes = "1,4,1,1,279,0,0\n";  // 279 = 0x117
  // Reading a text changes no colour; starting to show it does.
  ASSERT_EQ(parse_slide_text(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 1);
  EXPECT_EQ(attr_state.attribute, 0x42);
  start_text_view(slide_text.header);
  // Only the low byte of 279 is used, giving 0x17. The bold and blink bits are kept but not yet
  // mixed in, which would have given 0x9F.
  EXPECT_EQ(attr_state.attribute, 0x17);
  EXPECT_EQ(attr_state.bold_bit, 0x08);
  EXPECT_EQ(attr_state.blink_bit, 0x80);
  load_bytes("1,4,1,1,-1,0,0\n");
  EXPECT_EQ(attr_state.attribute, 0xFF);
}

TEST_F(PageViewTest, DrawsTheWindowAndTheFooterOnly) {
  // Twenty lines of 40 columns from row 3, column 21, so text fills rows 3 to 22 and the footer
  // takes row 23. Colour 23 is 0x17.
  load_numbered("20,40,3,21,23,0,0", 30);
  show_page(0);
  for (int row = 1; row <= screen_rows; ++row) {
    SCOPED_TRACE(row);
    bool drawn = row >= 3 && row <= 23;
    for (int column = 1; column <= screen_columns; ++column) {
      bool inside = drawn && column >= 21 && column <= 60;
      EXPECT_EQ(!cell_untouched(cell_index(column, row)), inside) << "column " << column;
    }
  }
  EXPECT_EQ(screen_text(21, 3, 40), "L0" + std::string(38, ' '));
  EXPECT_EQ(screen_text(21, 22, 3), "L19");
  EXPECT_EQ(screen_text(21, 23, 40), std::string(17, ' ') + "- 1 -" + std::string(18, ' '));
  EXPECT_EQ(screen_text(38, 23, 5), "- 1 -");
  EXPECT_EQ(attr_at(cell_index(21, 23)), 0x17);
}

struct LabelCase {
  int page_lines;
  int top;
  std::string label;
};

TEST_F(PageViewTest, NumbersThePageOfTheWindowsLastLine) {
  const LabelCase cases[] = {
      {20, 0, "- 1 -"},  {20, 1, "- 2 -"}, {20, 20, "- 2 -"}, {20, 21, "- 3 -"},
      {20, 40, "- 3 -"}, {1, 0, "- 1 -"},  {1, 9, "- 10 -"},  {1, 99, "- 100 -"},
      {3, 2, "- 2 -"},   {3, 3, "- 2 -"},  {3, 4, "- 3 -"},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.page_lines << " lines, top " << c.top);
    reset_render_world();
    load_numbered(std::to_string(c.page_lines) + ",20,1,1,7,0,0", 120);
    show_page(static_cast<std::int16_t>(c.top));
    // Centred in the 20 columns, the odd space on the right.
    const std::size_t margin = (20 - c.label.size()) / 2;
    std::string footer = std::string(margin, ' ') + c.label;
    footer.resize(20, ' ');
    EXPECT_EQ(screen_text(1, c.page_lines + 1, 20), footer);
    // The space behind the number keeps L1 from matching L10 or L100.
    std::string first = std::string("L").append(std::to_string(c.top)).append(" ");
    EXPECT_EQ(screen_text(1, 1, static_cast<int>(first.size())), first);
  }
}

struct FooterCase {
  int width;
  int top;  // with one line a page, the page number is top + 1
  std::string footer;
};

TEST_F(PageViewTest, CentresTheLabelWithTheOddSpaceOnTheRight) {
  // A label wider than the window starts at its left edge and loses its end: "- 10 -" in five
  // columns becomes "- 10 ", and in one column just the dash.
  const FooterCase cases[] = {
      {40, 0, std::string(17, ' ') + "- 1 -" + std::string(18, ' ')},
      {7, 0, " - 1 - "},
      {8, 0, " - 1 -  "},
      {5, 0, "- 1 -"},
      {6, 9, "- 10 -"},
      {5, 9, "- 10 "},
      {1, 9, "-"},
      {80, 99, std::string(36, ' ') + "- 100 -" + std::string(37, ' ')},
  };
  for (const FooterCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "width " << c.width << ", top " << c.top);
    reset_render_world();
    load_numbered("1," + std::to_string(c.width) + ",1,1,7,0,0", 120);
    show_page(static_cast<std::int16_t>(c.top));
    EXPECT_EQ(screen_text(1, 2, c.width), c.footer);
    EXPECT_TRUE(cell_untouched(cell_index(1, 2) + c.width));
  }
}

TEST_F(PageViewTest, WidthSetBeyond80AfterLoadingKeepsTheFooterTo80) {
  load_numbered("1,80,1,1,7,0,0", 3);
  // Changes the loaded header directly. Centred in 200 columns, the label would start 97 cells on,
  // at column 18 of row 3; that row must stay blank, and the label must sit in the middle of row
  // 2.
  slide_text.header.line_width = 200;
  show_page(0);
  EXPECT_EQ(screen_text(1, 2, 80), std::string(37, ' ') + "- 1 -" + std::string(38, ' '));
  EXPECT_EQ(screen_text(1, 3, 80), std::string(80, ' '));
}

TEST_F(PageViewTest, FooterTakesTheColourTheLastRowLeft) {
  // Code 44 turns the background blue in the second line, making 0x07 into 0x17. The footer has no
  // colour of its own and is drawn with whatever is current by then.
  load_bytes("2,10,1,1,7,0,0\nplain\n\x1B[44mblue\nrest\n");
  show_page(0);
  EXPECT_EQ(attr_at(cell_index(1, 1)), 0x07);
  EXPECT_EQ(attr_at(cell_index(1, 2)), 0x17);
  EXPECT_EQ(attr_at(cell_index(5, 3)), 0x17);
  // Drawn again, the first row starts in the colour the page ended with.
  show_page(0);
  EXPECT_EQ(attr_at(cell_index(1, 1)), 0x17);
  EXPECT_EQ(screen_text(1, 1, 5), "plain");
}

TEST_F(PageViewTest, WindowBelowTheScreenIsCut) {
  // The 20 lines would need rows 10 to 29. Rows 10 to 25 hold the first 16, so L15 is the last one
  // seen and the footer is lost.
  load_numbered("20,10,10,1,7,0,0", 20);
  show_page(0);
  for (int row = 1; row < 10; ++row) EXPECT_TRUE(row_untouched(row)) << row;
  EXPECT_EQ(screen_text(1, 10, 3), "L0 ");
  EXPECT_EQ(screen_text(1, 25, 3), "L15");
}

TEST_F(PageViewTest, RowsSpillingPastColumn80ContinueOnTheNextRow) {
  // Twenty columns from column 71 leave ten for the row below. Each spill lands at columns 1 to
  // 10, clear of the next line's start at column 71.
  load_bytes("2,20,1,71,7,0,0\naaaaaaaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbbbbbb\nc\n");
  show_page(0);
  EXPECT_EQ(screen_text(71, 1, 10), std::string(10, 'a'));
  EXPECT_EQ(screen_text(1, 2, 10), std::string(10, 'a'));
  EXPECT_EQ(screen_text(71, 2, 10), std::string(10, 'b'));
  EXPECT_EQ(screen_text(1, 3, 10), std::string(10, 'b'));
  // The footer: 7 spaces, then the label, its end on the row below.
  EXPECT_EQ(screen_text(71, 3, 10), "       - 1");
  EXPECT_EQ(screen_text(1, 4, 10), " -        ");
  EXPECT_TRUE(cell_untouched(cell_index(11, 2)));
  EXPECT_TRUE(cell_untouched(cell_index(11, 4)));
}

TEST_F(PageViewTest, ShortTextShowsBlankRowsInTheCurrentColour) {
  // Three lines are loaded for a window of four, and rows 3 and 4 are both expected blank, so
  // "last" does not appear. The blanks still carry the red background set by the first line, 0x47.
  load_bytes("4,6,1,1,7,0,0\n\x1B[41mred\nsecond\nlast\n");
  show_page(0);
  EXPECT_EQ(screen_text(1, 1, 6), "red   ");
  EXPECT_EQ(screen_text(1, 2, 6), "second");
  EXPECT_EQ(screen_text(1, 3, 6), "      ");
  EXPECT_EQ(screen_text(1, 4, 6), "      ");
  EXPECT_EQ(attr_at(cell_index(1, 4)), 0x47);
  EXPECT_EQ(screen_text(1, 5, 6), "- 1 - ");
}

TEST_F(PageViewTest, WindowAtThe16BitLimitsDrawsNothingAndDoesNotOverflow) {
  // Adding up to 4000 rows to 32767 goes past 16 bits; if the sum wrapped, lines could land on the
  // screen. From -32768 the window still ends far above row 1.
  for (const char* header :
       {"4000,80,32767,32767,7,0,0", "4000,80,-32768,-32768,7,0,0", "4000,80,32767,1,7,0,0"}) {
    SCOPED_TRACE(header);
    reset_render_world();
    load_numbered(header, 4000);
    show_page(0);
    for (int row = 1; row <= screen_rows; ++row) EXPECT_TRUE(row_untouched(row)) << row;
  }
}

TEST_F(PageViewTest, WindowOutsideTheTableDrawsNothing) {
  load_numbered("3,10,1,1,7,0,0", 5);
  // Five lines with three to a page allow tops 0 to 2. A refused top draws no footer either, hence
  // the check of row 4, and it leaves the text usable for the valid call below.
  for (std::int16_t top : {-1, 3, 32767, -32768}) {
    SCOPED_TRACE(top);
    show_page(top);
    for (int row = 1; row <= 4; ++row) EXPECT_TRUE(row_untouched(row)) << row;
  }
  show_page(2);
  EXPECT_EQ(screen_text(1, 1, 3), "L2 ");
}

}  // namespace
}  // namespace korvel::test

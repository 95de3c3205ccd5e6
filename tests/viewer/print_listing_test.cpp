/*
 * Checks the printed listing of a slide text: escapes removed, control bytes turned to blanks,
 * form feeds placed, and the last stored line left out. The output depends on history, because a
 * line that has been drawn prints only up to its line feed, while one never drawn prints its whole
 * stored width. Tests therefore load a text, draw its lines or not, and then capture what
 * print_listing sends to the printer.
 */
#include "viewer/print_listing.h"

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/printer.h"
#include "render/drawn_lines.h"
#include "render/render_line.h"
#include "slides/slide_text.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/viewer_loop.h"

namespace korvel::test {
namespace {

using PrintListingTest = ViewerTest;

// A printed line ends in a vertical tab and a carriage return, with no line feed.
const std::string line_end = "\x0B\x0D";
const std::string form_feed = "\x0C";

// Draws every stored line once, as a page view would.
void render_all_lines() {
  // The result of render_line has to be passed on to note_line_drawn; that record is what makes
  // the listing treat a line as drawn.
  for (int i = 0; i < slide_text.line_count; ++i)
    note_line_drawn(i, render_line(1, 1, slide_text.lines[i]));
}

std::string printed() {
  std::string sink;
  printer_capture_to(&sink);
  print_listing();
  // The capture holds a pointer to the local string, so it must be detached before the function
  // returns.
  printer_capture_to(nullptr);
  return sink;
}

struct ListingCase {
  const char* name;
  int line_width;
  bool drawn;
  std::vector<std::string> lines;  // the last one is never printed
  std::string expected;
};

TEST_F(PrintListingTest, LinesArePrintedPlain) {
  // With width 6, an undrawn "Hi" prints as two letters, a blank for the line feed and three of
  // padding. With width 0 only the line feed's blank is left. The control byte is written as two
  // joined strings because "\x01B" would be read as the single byte 0x1B.
  const std::vector<ListingCase> cases = {
      {"colour escape", 20, true, {"\x1B[1;33mTitle", "last"}, "Title" + line_end + form_feed},
      {"escapes back to back",
       20,
       true,
       {"\x1B[1m\x1B[31mHi", "\x1B[0m\x1B[44m", "last"},
       "Hi" + line_end + line_end + form_feed},
      {"escape without m", 20, true, {"AB\x1B[31xyz", "last"}, "AB" + line_end + form_feed},
      {"upper-case M ends it", 20, true, {"A\x1Bq;M B", "last"}, "A B" + line_end + form_feed},
      {"tab drawn", 20, true, {"A\tB", "last"}, "A B" + line_end + form_feed},
      {"tab not drawn", 0, false, {"A\tB", "last"}, "A B " + line_end + form_feed},
      {"control byte",
       0,
       false,
       {std::string("A\x01") + "B", "last"},
       "A B " + line_end + form_feed},
      {"high bytes pass", 0, false, {"\xB0\xFF", "last"}, "\xB0\xFF " + line_end + form_feed},
      {"drawn ends at its line feed", 6, true, {"Hi", "last"}, "Hi" + line_end + form_feed},
      {"never drawn keeps line feed and padding",
       6,
       false,
       {"Hi", "last"},
       "Hi    " + line_end + form_feed},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_machine(noon_us);
    std::string file = text_file(1, c.line_width, 1, 1, 0x07, {});
    // Lines are appended raw, so escapes and control bytes reach the loader exactly as written in
    // the table.
    for (const std::string& line : c.lines) file += line + "\n";
    ASSERT_TRUE(load_text(file));
    if (c.drawn) render_all_lines();
    EXPECT_EQ(printed(), c.expected);
  }
}

TEST_F(PrintListingTest, ANewTextForgetsWhatWasDrawnOfTheLast) {
  const std::string file = text_file(1, 6, 1, 1, 0x07, {"Hi", "last"});
  ASSERT_TRUE(load_text(file));
  render_all_lines();
  EXPECT_EQ(printed(), "Hi" + line_end + form_feed);
  ASSERT_TRUE(load_text(file));
  // The same text prints differently because loading it again cleared the record of drawn lines.
  EXPECT_EQ(printed(), "Hi    " + line_end + form_feed);
}

TEST_F(PrintListingTest, ASingleLineTextPrintsOnlyAFormFeed) {
  ASSERT_TRUE(load_text(text_file(1, 10, 1, 1, 0x07, {"only"})));
  ASSERT_EQ(slide_text.line_count, 1);
  EXPECT_EQ(printed(), form_feed);
}

TEST_F(PrintListingTest, FormFeedAfterEvery55thLineAndAtTheEnd) {
  std::string file = text_file(1, 0, 1, 1, 0x07, {});
  for (int i = 0; i < 57; ++i) file += std::to_string(i % 10) + "\n";
  ASSERT_TRUE(load_text(file));
  std::string expected;
  for (int i = 0; i <= 55; ++i) expected += std::to_string(i % 10) + " " + line_end;
  expected += form_feed + form_feed;  // line 55 is a multiple, then the end
  EXPECT_EQ(printed(), expected);

  file += "x\n";  // 58 lines: line 56 printed after the sheet's form feed
  ASSERT_TRUE(load_text(file));
  std::string longer = expected.substr(0, expected.size() - 1) + "6 " + line_end + form_feed;
  EXPECT_EQ(printed(), longer);
}

// Only the first line has been drawn when F8 arrives, so "Hidden" still prints at its full width
// of 8. The capture must span run_viewer, since the printing happens inside it.
TEST_F(PrintListingTest, F8PrintsFromTheViewerWhatThePageViewLeft) {
  ASSERT_TRUE(load_text(text_file(1, 8, 1, 1, 0x07, {"Shown\t!", "Hidden", "last"})));
  virtual_key_at(half_tick_us(1), keys::f8);
  virtual_key_at(half_tick_us(2), keys::escape);
  std::string sink;
  printer_capture_to(&sink);
  EXPECT_EQ(run_viewer(), keys::escape);
  printer_capture_to(nullptr);
  EXPECT_EQ(sink, "Shown !" + line_end + "Hidden  " + line_end + form_feed);
}

}  // namespace
}  // namespace korvel::test

// The console's screen as a function of the show's messages and the time.
#include <gtest/gtest.h>

#include <string>

#include "console/console_view.h"
#include "tests/support/temp_dir.h"

namespace korvel {
namespace {

using korvel_test::TempDir;
using korvel_test::write_file;

// Times here are in microseconds.
constexpr std::int64_t second = 1'000'000;

// Both figures round up. A top line of 1 with 5 lines a page already counts as page 2, and top 21
// with 10 lines gives 3 + 1 = 4. Likewise 31 lines at 10 a page make 4 pages, and a text shorter
// than one page still makes 1.
TEST(ConsoleView, PagesCountAsTheShowsPageLabel) {
  const struct {
    int top, page_lines, line_count, page, total;
  } cases[] = {
      {0, 5, 50, 1, 10}, {5, 5, 50, 2, 10},  {1, 5, 50, 2, 10}, {45, 5, 50, 10, 10},
      {0, 10, 31, 1, 4}, {21, 10, 31, 4, 4}, {0, 10, 10, 1, 1}, {0, 10, 3, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(page_number(c.top, c.page_lines), c.page) << c.top << "/" << c.page_lines;
    EXPECT_EQ(page_total(c.line_count, c.page_lines), c.total) << c.line_count;
  }
}

// Elapsed time is cut to whole seconds, never rounded up: 59.999999 s shows as 0:00:59. Negative
// time shows as zero and hours run on past 24. The clock takes seconds since midnight.
TEST(ConsoleView, Times) {
  EXPECT_EQ(elapsed_text(0), "0:00:00");
  EXPECT_EQ(elapsed_text(59 * second + 999'999), "0:00:59");
  EXPECT_EQ(elapsed_text(3725 * second), "1:02:05");
  EXPECT_EQ(elapsed_text(-5 * second), "0:00:00");
  EXPECT_EQ(elapsed_text(36'000 * second * 3), "30:00:00");
  EXPECT_EQ(clock_text(0), "00:00:00");
  EXPECT_EQ(clock_text(13 * 3600 + 4 * 60 + 5), "13:04:05");
}

// The hello says the show had run 65,000 ms at `now`, so later elapsed times are 65 s plus
// whatever has passed since then.
ConsoleShow joined_show(const TempDir& dir, std::int64_t now) {
  ConsoleShow show;
  apply_show_message(show, parse_show_message("hello 1 65000"), now);
  apply_show_message(show, parse_show_message("slide 2 3 " + dir.path + "/B.DEB"), now);
  apply_show_message(show, parse_show_message("next " + dir.path + "/C.DEB"), now);
  apply_show_message(show, parse_show_message("page 10 5 50"), now);
  return show;
}

TEST(ConsoleView, TheScreenNamesSlidePageAndTimes) {
  TempDir dir;
  const std::int64_t now = 1000 * second;
  ConsoleShow show = joined_show(dir, now);
  show.notes = U"First point.\nSecond point.";
  const std::vector<std::string> screen =
      console_screen(show, 40, 12, now + 5 * second, 9 * 3600 + 30 * 60);
  ASSERT_EQ(screen.size(), 12u);
  EXPECT_EQ(screen[0], "Slide 2 of 3  B.DEB");
  EXPECT_EQ(screen[1], "Next  C.DEB");
  EXPECT_EQ(screen[2], "Page 3 of 10, lines 11-15 of 50");
  EXPECT_EQ(screen[3], "Elapsed 0:01:10   Clock 09:30:00");
  EXPECT_EQ(screen[5], "First point.");
  EXPECT_EQ(screen[6], "Second point.");
  EXPECT_EQ(screen[7], "");
  EXPECT_EQ(screen[11], "F5/F6 slide  PgUp/PgDn/Home/End page  F9");  // cut to 40 cells
}

TEST(ConsoleView, ANewSlideDropsTheOldNotesAndNamesAreMadeSafe) {
  TempDir dir;
  ConsoleShow show = joined_show(dir, 0);
  show.notes = U"old notes";
  // The parser turns the escapes back into a real ESC and a real line feed. The view must then
  // show both as U+FFFD, or a file's name could move the cursor or break the row.
  apply_show_message(show, parse_show_message("slide 3 3 /d/\\x1B[2Jx\\x0Ay.DEB"), 0);
  const std::vector<std::string> screen = console_screen(show, 80, 10, 0, 0);
  EXPECT_EQ(screen[0], "Slide 3 of 3  \xef\xbf\xbd[2Jx\xef\xbf\xbdy.DEB");
  EXPECT_EQ(screen[2], "Page -");  // the slide before's page is not this one's
  EXPECT_EQ(screen[5], "(no notes for this slide)");
  for (const std::string& row : screen) {
    // UTF-8 bytes lie above 0x7F and pass once they are compared unsigned.
    for (char c : row) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << row;
  }
}

TEST(ConsoleView, BeforeTheFirstSlideAndOnATinyTerminal) {
  ConsoleShow show;
  apply_show_message(show, parse_show_message("hello 1 0"), 0);
  std::vector<std::string> screen = console_screen(show, 80, 24, 0, 0);
  EXPECT_EQ(screen[0], "KORVEL presenter console: waiting for the first slide");
  // Rows and columns are both cut to the terminal, and with no size at all there are no rows.
  screen = console_screen(show, 3, 2, 0, 0);
  ASSERT_EQ(screen.size(), 2u);
  EXPECT_EQ(screen[0], "KOR");
  EXPECT_TRUE(console_screen(show, 0, 0, 0, 0).empty());
}

TEST(ConsoleView, NotesThatDoNotFitSaySo) {
  TempDir dir;
  ConsoleShow show = joined_show(dir, 0);
  show.notes = U"1\n2\n3\n4\n5";
  // Of the 10 rows, five go to the heading with its ruler and two to the keys with theirs. Five
  // notes do not fit in the 3 left, so the last of these carries the notice and only two notes
  // show. Exactly three fit without it.
  std::vector<std::string> screen = console_screen(show, 40, 10, 0, 0);  // room for 3
  EXPECT_EQ(screen[5], "1");
  EXPECT_EQ(screen[6], "2");
  EXPECT_EQ(screen[7], "… (more notes than fit)");
  EXPECT_EQ(screen[8].substr(0, 3), "─");  // the keys' ruler follows at once
  show.notes = U"1\n2\n3";
  screen = console_screen(show, 40, 10, 0, 0);
  EXPECT_EQ(screen[7], "3");
}

// Up to height 7 the rows under the heading belong to the notes alone. At 8 the keys and their
// ruler come in and leave a single row, so the notice stands there by itself; at 10 the three
// notes and the keys both fit.
TEST(ConsoleView, OnAShortTerminalTheNotesComeBeforeTheKeys) {
  TempDir dir;
  ConsoleShow show = joined_show(dir, 0);
  show.notes = U"1\n2\n3";
  const struct {
    int height;
    std::vector<std::string> below_ruler;  // the rows under the heading's ruler
  } cases[] = {
      {5, {}},
      {6, {"… (more no"}},
      {7, {"1", "… (more no"}},
      {8, {"… (more no", "──────────", "F5/F6 slid"}},
      {10, {"1", "2", "3", "──────────", "F5/F6 slid"}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> screen = console_screen(show, 10, c.height, 0, 0);
    // Stops the test when rows are missing, since begin() + 5 below needs at least five of them.
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(c.height)) << c.height;
    EXPECT_EQ(std::vector<std::string>(screen.begin() + 5, screen.end()), c.below_ruler)
        << c.height;
  }
}

TEST(ConsoleView, TheEndIsNoted) {
  ConsoleShow show;
  apply_show_message(show, parse_show_message("end"), 0);
  EXPECT_TRUE(show.ended);
  // An unknown line must leave the show as it was; index 0 still means that no slide has come.
  apply_show_message(show, parse_show_message("bogus"), 0);
  EXPECT_EQ(show.index, 0);
}

}  // namespace
}  // namespace korvel

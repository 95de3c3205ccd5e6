// The console's screen as a function of the show's messages and the time.
#include <gtest/gtest.h>

#include <string>

#include "art/sauce.h"
#include "console/console_view.h"
#include "platform/pc_state.h"
#include "render/page_view.h"
#include "tests/kit/deck_bytes.h"
#include "tests/kit/temp_dir.h"
#include "tests/render/screen_probe.h"

namespace korvel::test {
namespace {

// The view counts in microseconds, while the hello line carries milliseconds: 65000 there is 65 *
// second here.
constexpr std::int64_t second = 1'000'000;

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

// The largest numbers a page line may carry make a sane label.
TEST(ConsoleView, TheLargestPageStillReadsAsAPage) {
  ConsoleShow show;
  apply_show_message(show, parse_show_message("slide 1 1 /a.DEB"), 0);
  apply_show_message(show, parse_show_message("page 3999 4000 4000"), 0);
  std::string screen;
  for (const std::string& line : console_screen(show, 80, 24, 0, 0)) screen += line + "\n";
  EXPECT_NE(screen.find(", lines 4000-4000 of 4000\n"), std::string::npos) << screen;
}

// The page the show's label names under the window is the page the console
// names, through the whole way: the page drawn, where the machine says the
// show stands, the page line sent, the console's screen.
TEST(ConsoleView, PageIsTheOneTheShowsLabelNames) {
  const struct {
    int page_lines, line_count, top;
  } cases[] = {
      {5, 50, 0},   {5, 50, 5}, {5, 50, 1},  {5, 50, 4},   {5, 50, 45},      {7, 31, 24},
      {10, 31, 21}, {1, 3, 2},  {20, 20, 0}, {3, 100, 97}, {24, 3999, 3975},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.top) + "/" + std::to_string(c.page_lines));
    // The slide text and the machine's state outlive a case, so each one starts from a reset and
    // gives its text back with release_slide_text at the end.
    reset_render_world();
    reset_pc_state();
    // The header's first field is the number of lines in the window, the third its top row; here
    // the window always starts at row 1.
    std::string bytes = std::to_string(c.page_lines) + ",40,1,1,23,0,0\n";
    for (int i = 0; i < c.line_count; ++i) bytes += "L\n";
    ASSERT_EQ(parse_slide_text(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
              1);
    start_text_view(slide_text.header);
    show_page(static_cast<std::int16_t>(c.top));
    // The show draws its label on the row right under the window, which is row 1 + page_lines, at
    // most 25 here. The page is what stands between the two dashes.
    std::string footer = screen_text(1, 1 + c.page_lines, 40);
    const std::size_t from = footer.find("- "), to = footer.find(" -", from + 2);
    ASSERT_NE(to, std::string::npos) << footer;
    const std::string label_page = footer.substr(from + 2, to - from - 2);

    // The numbers sent are those the drawing left in the state, not the case's own, so a drawing
    // that stopped at another line would show up as a different page.
    const ShowPosition& at = pc_state().position;
    ConsoleShow show;
    apply_show_message(show, parse_show_message("hello 1 0"), 0);
    apply_show_message(show, parse_show_message("slide 1 1 /A.DEB"), 0);
    std::string sent = page_line(at.top_line, at.page_lines, at.line_count);
    sent.pop_back();  // the line feed that ends it on the socket
    apply_show_message(show, parse_show_message(sent), 0);
    // Only the part before " of " is compared, as the page number is what the label and the
    // console must share.
    const std::string line = console_screen(show, 80, 12, 0, 0)[2];
    EXPECT_EQ(line.substr(0, line.find(" of ")), "Page " + label_page) << line;
    release_slide_text();
  }
}

TEST(ConsoleView, Times) {
  EXPECT_EQ(elapsed_text(0), "0:00:00");
  // Part seconds are dropped, not rounded, so the display never runs ahead of the time.
  EXPECT_EQ(elapsed_text(59 * second + 999'999), "0:00:59");
  EXPECT_EQ(elapsed_text(3725 * second), "1:02:05");
  // A time before the start reads as zero, and the hours run on past a day: 108000 seconds are
  // 30:00:00.
  EXPECT_EQ(elapsed_text(-5 * second), "0:00:00");
  EXPECT_EQ(elapsed_text(36'000 * second * 3), "30:00:00");
  EXPECT_EQ(clock_text(0), "00:00:00");
  EXPECT_EQ(clock_text(13 * 3600 + 4 * 60 + 5), "13:04:05");
}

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
  // The screen is asked for five seconds after the hello, so 65 + 5 seconds read 0:01:10. The
  // clock comes in on its own, as seconds since midnight.
  const std::vector<std::string> screen =
      console_screen(show, 40, 12, now + 5 * second, 9 * 3600 + 30 * 60);
  ASSERT_EQ(screen.size(), 12u);
  EXPECT_EQ(screen[0], "Slide 2 of 3  B.DEB");
  EXPECT_EQ(screen[1], "Next  C.DEB");
  EXPECT_EQ(screen[2], "Page 3 of 10, lines 11-15 of 50");
  EXPECT_EQ(screen[3], "Elapsed 0:01:10   Clock 09:30:00");
  // Below this row comes the heading's ruler, so the notes start at row 5, while the keys keep to
  // the last row whatever the notes leave empty.
  EXPECT_EQ(screen[5], "First point.");
  EXPECT_EQ(screen[6], "Second point.");
  EXPECT_EQ(screen[7], "");
  EXPECT_EQ(screen[11], "F5/F6 slide  PgUp/PgDn/Home/End page  F9");  // cut to 40 cells
}

TEST(ConsoleView, ANewSlideDropsTheOldNotesAndNamesAreMadeSafe) {
  TempDir dir;
  ConsoleShow show = joined_show(dir, 0);
  show.notes = U"old notes";
  // Unescaping turns \x1B and \x0A into a real ESC and line feed inside the name. On the screen
  // each becomes U+FFFD, or the name could send commands to the terminal or break its row.
  apply_show_message(show, parse_show_message("slide 3 3 /d/\\x1B[2Jx\\x0Ay.DEB"), 0);
  const std::vector<std::string> screen = console_screen(show, 80, 10, 0, 0);
  EXPECT_EQ(screen[0], "Slide 3 of 3  \xef\xbf\xbd[2Jx\xef\xbf\xbdy.DEB");
  EXPECT_EQ(screen[2], "Page -");  // the slide before's page is not this one's
  EXPECT_EQ(screen[5], "(no notes for this slide)");
  for (const std::string& row : screen) {
    for (char c : row) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << row;
  }
}

TEST(ConsoleView, BeforeTheFirstSlideAndOnATinyTerminal) {
  ConsoleShow show;
  apply_show_message(show, parse_show_message("hello 1 0"), 0);
  std::vector<std::string> screen = console_screen(show, 80, 24, 0, 0);
  EXPECT_EQ(screen[0], "KORVEL presenter console: waiting for the first slide");
  // Three cells and two rows cut the text but keep the shape asked for; a size of zero gives no
  // rows at all.
  screen = console_screen(show, 3, 2, 0, 0);
  ASSERT_EQ(screen.size(), 2u);
  EXPECT_EQ(screen[0], "KOR");
  EXPECT_TRUE(console_screen(show, 0, 0, 0, 0).empty());
}

TEST(ConsoleView, NotesThatDoNotFitSaySo) {
  TempDir dir;
  ConsoleShow show = joined_show(dir, 0);
  show.notes = U"1\n2\n3\n4\n5";
  // Ten rows less five of heading and two for the ruler and keys leave three. Five lines of notes
  // give up the third row to the message, while three lines fit exactly and need none.
  std::vector<std::string> screen = console_screen(show, 40, 10, 0, 0);  // room for 3
  EXPECT_EQ(screen[5], "1");
  EXPECT_EQ(screen[6], "2");
  EXPECT_EQ(screen[7], "… (more notes than fit)");
  EXPECT_EQ(screen[8].substr(0, 3), "─");  // the keys' ruler follows at once
  show.notes = U"1\n2\n3";
  screen = console_screen(show, 40, 10, 0, 0);
  EXPECT_EQ(screen[7], "3");
}

TEST(ConsoleView, OnAShortTerminalTheNotesComeBeforeTheKeys) {
  TempDir dir;
  ConsoleShow show = joined_show(dir, 0);
  show.notes = U"1\n2\n3";
  // At heights 6 and 7 the ruler and keys give their rows to the notes. At 8 they are back and
  // leave 8 - 5 - 2 = 1 row, so fewer notes show than at 7. The ellipsis is three bytes but counts
  // as one of the ten cells.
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
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(c.height)) << c.height;
    EXPECT_EQ(std::vector<std::string>(screen.begin() + 5, screen.end()), c.below_ruler)
        << c.height;
  }
}

TEST(ConsoleView, TheEndIsNoted) {
  ConsoleShow show;
  apply_show_message(show, parse_show_message("end"), 0);
  EXPECT_TRUE(show.ended);
  // A line that is not understood changes nothing: the index keeps the 0 it has before any slide.
  apply_show_message(show, parse_show_message("bogus"), 0);
  EXPECT_EQ(show.index, 0);
}

}  // namespace
}  // namespace korvel::test

namespace korvel::test {
namespace {

// --duration: the time left, then how far over; its colour changes in the
// last two minutes and once over.
TEST(ConsoleViewTalk, TheTimeLeftAndHowItStands) {
  TempDir dir;
  const std::int64_t now = 1000 * second;
  ConsoleShow show = joined_show(dir, now);  // began 65 s before now
  // Five minutes are 300 seconds and 65 are gone at `now`, so the first case has 235 left, or
  // 0:03:55.
  show.duration_us = 5 * 60 * second;
  struct Case {
    std::int64_t after_s;
    const char* times;
    TimeLeft left;
  };
  // The edges belong to the earlier side of the count: 115 seconds on, exactly 120 are left and
  // that is already last_minutes; at 235 nothing is left, yet it is not over until the next
  // second.
  const Case cases[] = {
      {0, "Elapsed 0:01:05   Clock 09:30:00   Left 0:03:55", TimeLeft::plenty},
      {115, "Elapsed 0:03:00   Clock 09:30:00   Left 0:02:00", TimeLeft::last_minutes},
      {235, "Elapsed 0:05:00   Clock 09:30:00   Left 0:00:00", TimeLeft::last_minutes},
      {236, "Elapsed 0:05:01   Clock 09:30:00   Over 0:00:01", TimeLeft::over},
  };
  for (const Case& c : cases) {
    const std::int64_t at = now + c.after_s * second;
    const std::vector<std::string> screen = console_screen(show, 80, 12, at, 9 * 3600 + 30 * 60);
    EXPECT_EQ(screen[static_cast<std::size_t>(times_row(show))], c.times) << c.after_s;
    EXPECT_EQ(time_left(show, at), c.left) << c.after_s;
  }
  // A duration of 0 means that no length was set, not a talk that is over at once.
  show.duration_us = 0;
  EXPECT_EQ(time_left(show, now), TimeLeft::none);
}

// The list of slides from the entry lines, with their titles: the SAUCE
// title of the background, else the first line of the text without its
// colour codes.
TEST(ConsoleViewTalk, TheListOfSlidesWithTheirTitles) {
  TempDir dir;
  std::string background = background_bytes('A', 0x1E);
  art::Sauce sauce;
  sauce.present = true;
  sauce.title = "Hills \xB0 sky";
  // A has both a record and a text, so the record must win. Its byte B0 is code page 437's light
  // shade, which reads as U+2591.
  write_file(dir / "A.DEB", background + art::sauce_bytes(sauce));
  write_file(dir / "A.DET", "1,80,1,1,7,0,0\r\nnot the title\r\n");
  write_file(dir / "B.DEB", background);
  // B has no record, so its title is the first text line, freed of the colour codes and of the
  // spaces on both sides.
  write_file(dir / "B.DET", "1,80,1,1,7,0,0\r\n\x1b[1;33m  How a show runs\x1b[0m  \r\nmore\r\n");
  write_file(dir / "C.DEB", background);
  EXPECT_EQ(slide_title(dir / "A.DEB"), "Hills \u2591 sky");
  EXPECT_EQ(slide_title(dir / "B.DEB"), "How a show runs");
  EXPECT_EQ(slide_title(dir / "C.DEB"), "");

  const std::int64_t now = 1000 * second;
  ConsoleShow show = joined_show(dir, now);
  for (const char* name : {"A", "B", "C"}) {
    const int index = name[0] - 'A' + 1;
    // The / binds before the +, so the name is joined to the folder first and ".DEB" is added to
    // the finished path.
    apply_show_message(
        show, parse_show_message("entry " + std::to_string(index) + " " + dir / name + ".DEB"),
        now);
  }
  ASSERT_EQ(show.entries.size(), 3u);
  show.picking = true;
  // `picked` counts from 1 like the entry lines, so 2 puts the mark on B.
  show.picked = 2;
  // Entry lines carry paths only. The titles are read from the files and pushed in the same order,
  // as each row pairs a path and a title by position.
  for (const std::string& path : show.entries) show.titles.push_back(slide_title(path));
  const std::vector<std::string> screen = console_screen(show, 70, 12, now, 0);
  // While picking, the list takes the notes' rows and the last row shows the list's own keys. C
  // has no title, so its row ends with the name.
  EXPECT_EQ(screen[5], "  1  A.DEB  Hills \u2591 sky");
  EXPECT_EQ(screen[6], "> 2  B.DEB  How a show runs");
  EXPECT_EQ(screen[7], "  3  C.DEB");
  EXPECT_EQ(screen[11], "Up/Down choose  Enter go to the slide  Esc or g close the list");
  // A new list comes whole from its first entry.
  apply_show_message(show, parse_show_message("entry 1 " + dir / "C.DEB"), now);
  // Entry 1 starts the list afresh, so the three older paths are gone rather than joined by a
  // fourth.
  EXPECT_EQ(show.entries, std::vector<std::string>{dir / "C.DEB"});
}

}  // namespace
}  // namespace korvel::test

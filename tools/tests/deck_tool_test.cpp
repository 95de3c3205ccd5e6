#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/deck_canvas.h"
#include "tools/deck_check.h"
#include "tools/deck_font.h"
#include "deck/text_source.h"

namespace korvel::deck {
namespace {

std::string esc(std::string text) {
  for (char& c : text) {
    if (c == '~') c = 0x1B;
  }
  return text;
}

bool has_problem(const std::vector<std::string>& problems, const std::string& part) {
  for (const std::string& problem : problems) {
    if (problem.find(part) != std::string::npos) return true;
  }
  return false;
}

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

TEST(ReadTextFile, HeaderForms) {
  struct Case {
    const char* bytes;
    bool loads;
  } cases[] = {
      {"1,2,3,4,5,6,7\n", true},
      {"1, 2, 3, 4, 5, 6, 7\n", true},
      {"\n\n1,2,3,4,5,6,7\n", true},
      {"1,\n2,\n3,\n4,\n5,\n6,\n7\n", true},
      {"-1,+2,3,4,5,6,7\n", true},
      {"1 ,2,3,4,5,6,7\n", false},
      {"1,2,3,4,5,6\n", false},
      {"1,2,3,x,5,6,7\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    TextFileInfo info;
    EXPECT_EQ(read_text_file(c.bytes, info), c.loads) << c.bytes;
  }
  TextFileInfo info;
  ASSERT_TRUE(read_text_file("-1,+2,3,4,5,6,7\n", info));
  EXPECT_EQ(info.header[0], -1);
  EXPECT_EQ(info.header[1], 2);
  EXPECT_EQ(info.header[6], 7);
}

TEST(ReadTextFile, ReadsLinesAsTheShowDoes) {
  std::string hundred(100, 'x');
  std::string bytes = "1,2,3,4,5,6,7 ; comment\r\nab\rc\r\n" + hundred + "\nlast\x1Agone\n";
  TextFileInfo info;
  ASSERT_TRUE(read_text_file(bytes, info));
  // The read after the header takes 9 bytes; the rest of that line is text.
  EXPECT_EQ(info.header_rest, " ; commen");
  ASSERT_EQ(info.lines.size(), 5u);
  EXPECT_EQ(info.lines[0], "t\n");
  EXPECT_EQ(info.lines[1], "abc\n");
  EXPECT_EQ(info.lines[2], std::string(80, 'x'));
  EXPECT_EQ(info.lines[3], std::string(20, 'x') + "\n");
  EXPECT_EQ(info.lines[4], "last");
}

TEST(VisibleCells, CountsWhatTheRendererShows) {
  struct Case {
    const char* line;
    int cells;
  } cases[] = {
      {"Hello ~[31mWorld\n", 11},
      {"~[1;31mab", 2},
      {"~[01m", 2},     // only the 0 is a parameter: "1m" shows
      {"~[3;1m", 2},    // the ; is the colour digit: "1m" shows
      {"~[2J", 1},      // the J shows
      {"~;31mred", 3},  // ; opens a list like [
      {"~m~M", 0},
      {"~x", 1},
      {"a\tb\n", 3},
      {"ab\rcd", 2},
      {"~[3", 0},
      {"~", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(visible_cells(esc(c.line)), c.cells) << c.line;
}

std::string text_file(const std::string& header, const std::vector<std::string>& lines) {
  std::string bytes = header + "\r\n";
  for (const std::string& line : lines) bytes += esc(line) + "\r\n";
  return bytes + "\x1A";
}

TEST(CheckTextFile, ASoundFileHasNoProblems) {
  EXPECT_TRUE(
      check_text_file(text_file("2,10,23,71,31,0,0", {"~[0mone", "~[0mtwo", "~[0m3"})).empty());
}

TEST(CheckTextFile, FindsWindowsOffTheScreen) {
  struct Case {
    const char* header;
    const char* problem;
  } cases[] = {
      {"3,10,23,1,31,0,0", "below row 25"},  // label on row 26
      {"2,10,1,72,31,0,0", "column 80"},
      {"2,81,1,1,31,0,0", "line_width"},
      {"0,10,1,1,31,0,0", "page_lines"},
      {"2,10,0,1,31,0,0", "off the screen"},
      {"2,10,1,1,256,0,0", "default_attr"},
      {"2,10,1,1,31,2,0", "bright_background"},
      {"2,10,1,1,31,0,0 and so on", "9 bytes or more"},
  };
  for (const Case& c : cases) {
    auto problems = check_text_file(text_file(c.header, {"~[0ma", "~[0mb", "~[0mc"}));
    EXPECT_TRUE(has_problem(problems, c.problem)) << c.header;
  }
}

TEST(CheckTextFile, FindsLinesThatWouldShowWrongly) {
  std::string long_line = "~[0m" + std::string(76, 'x');  // 80 bytes: split in two
  auto problems = check_text_file(text_file("1,80,1,1,7,0,0", {long_line, "~[0m", "~[0m"}));
  EXPECT_TRUE(has_problem(problems, "line 1 of the text is longer than 79 bytes"));

  problems = check_text_file(text_file("1,4,1,1,7,0,0", {"~[0mabcde", "~[0m", "~[0m"}));
  EXPECT_TRUE(has_problem(problems, "line 1 of the text is wider"));

  problems = check_text_file(text_file("1,9,1,1,7,0,0", {"~[0ma", "plain", "~[0m"}));
  EXPECT_TRUE(has_problem(problems, "line 2 of the text does not start"));
}

TEST(CheckTextFile, LetsALineCarryOnTheColourHandedToIt) {
  auto problems = check_text_file(text_file("1,9,1,1,7,0,0", {"~[0ma~[36m", "carried", "~[0m"}));
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

TEST(CheckTextFile, ShortTextMustEndInAnEmptyLine) {
  // A text no longer than its window loses its last line.
  auto problems = check_text_file(text_file("3,9,1,1,7,0,0", {"~[0ma", "~[0mlost"}));
  EXPECT_TRUE(has_problem(problems, "never shown"));
  EXPECT_TRUE(check_text_file(text_file("3,9,1,1,7,0,0", {"~[0ma", "~[0m  "})).empty());
  // One line more than the window: every line shows.
  EXPECT_TRUE(check_text_file(text_file("1,9,1,1,7,0,0", {"~[0ma", "~[0mb"})).empty());
}

TEST(CheckBackgroundFile, WantsTheScreenImageHeaderAnd4000Cells) {
  std::string good(std::begin(bsave_header), std::end(bsave_header));
  good += std::string(4000, '\x1A');
  EXPECT_TRUE(check_background_file(good).empty());
  EXPECT_TRUE(has_problem(check_background_file(good.substr(0, 4006)), "4006 bytes"));
  EXPECT_TRUE(has_problem(check_background_file(good + "x"), "4008 bytes"));
  std::string unmarked = good;
  unmarked[0] = 0;
  EXPECT_TRUE(has_problem(check_background_file(unmarked), "header"));
  EXPECT_FALSE(check_background_file("").empty());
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

TEST(DemoDeck, EverySourceMakesASoundTextFile) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KORVEL_DECK_SOURCES)) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string bytes, error;
    ASSERT_TRUE(build_text_file(source, bytes, error)) << entry.path() << ": " << error;
    auto problems = check_text_file(bytes);
    EXPECT_TRUE(problems.empty()) << entry.path() << ": "
                                  << (problems.empty() ? "" : problems.front());
    ++count;
  }
  EXPECT_GE(count, 6);
}

}  // namespace
}  // namespace korvel::deck

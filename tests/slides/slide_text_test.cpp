/*
 * Checks how slide text is parsed into the global slide_text: seven header numbers, then lines
 * split, padded and filled up to the page size. Most tests hand bytes straight to the parser
 * through parse and compare the header or the stored lines; the last two go through
 * load_slide_text and real files. Because slide_text outlives a test, the fixture resets the
 * program state before each one and releases the lines after it.
 */
#include "slides/slide_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "render/attr_state.h"
#include "show/program_state.h"
#include "tests/kit/temp_dir.h"

namespace korvel::test {
namespace {

using namespace std::string_literals;

int parse(const std::string& bytes) {
  // The size is passed along, so zero bytes inside the string reach the parser instead of ending
  // its input.
  return parse_slide_text(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Reads up to the first zero byte, so index must be that of a stored line, not a null entry.
std::string stored(int index) { return reinterpret_cast<const char*>(slide_text.lines[index]); }

std::vector<std::string> stored_lines() {
  std::vector<std::string> lines;
  for (int i = 0; i < slide_text.line_count; ++i) lines.push_back(stored(i));
  return lines;
}

std::vector<int> header_values() {
  const SlideHeader& h = slide_text.header;
  return {h.page_lines,   h.line_width,        h.top_row, h.left_column,
          h.default_attr, h.bright_background, h.reserved};
}

// A line as the loader stores it: padded with blanks to `width`.
std::string padded(const std::string& text, std::size_t width) {
  // Text already at or above the width comes back whole; nothing is cut to the width.
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

class SlideTextTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_program_state(); }
  void TearDown() override { release_slide_text(); }
};

struct HeaderCase {
  const char* name;
  std::string bytes;
  int loads;
  std::vector<int> values;
};

TEST_F(SlideTextTest, ReadsTheSevenNumbersAsAFormattedReadWould) {
  // Blanks and line ends may come before a number but not between it and its comma. The zero-byte
  // case is split into two literals because "\021" would be read as one octal escape.
  const HeaderCase cases[] = {
      {"plain", "2,40,3,21,23,1,9\n", 1, {2, 40, 3, 21, 23, 1, 9}},
      {"blank after each comma", "2, 40,\t3, 21, 23, 1, 9\n", 1, {2, 40, 3, 21, 23, 1, 9}},
      {"one number a line", "2,\n40,\n3,\n21,\n23,\n1,\n9\n", 1, {2, 40, 3, 21, 23, 1, 9}},
      {"empty lines first", "\n\n \v\f2,40,3,21,23,1,9", 1, {2, 40, 3, 21, 23, 1, 9}},
      {"signs", "+2,40,-3,+21,-0,1,-9\n", 1, {2, 40, -3, 21, 0, 1, -9}},
      {"carriage returns vanish", "2\r,4\r0,3,21,23,1,9\r\n", 1, {2, 40, 3, 21, 23, 1, 9}},
      {"leading zeros", "002,040,3,21,0023,1,9", 1, {2, 40, 3, 21, 23, 1, 9}},
      {"seventh number ends the header", "2,40,3,21,23,1,9x,,\n", 1, {2, 40, 3, 21, 23, 1, 9}},
      {"blank before a comma", "2 ,40,3,21,23,1,9\n", 0, {}},
      {"six numbers", "2,40,3,21,23,1\n", 0, {}},
      {"six numbers and a comma", "2,40,3,21,23,1,\n", 0, {}},
      {"empty field", "2,,40,3,21,23,1,9\n", 0, {}},
      {"sign alone", "2,40,-,21,23,1,9\n", 0, {}},
      {"blank after a sign", "2,40,- 3,21,23,1,9\n", 0, {}},
      {"two signs", "2,40,+-3,21,23,1,9\n", 0, {}},
      {"hexadecimal", "2,40,3,21,0x17,1,9\n", 0, {}},
      {"semicolons", "2;40;3;21;23;1;9\n", 0, {}},
      {"Ctrl-Z inside the header", "2,40,3\x1A,21,23,1,9\n", 0, {}},
      {"empty file", "", 0, {}},
      {"NUL inside the header",
       "2,40,3,\0"
       "21,23,1,9\n"s,
       0,
       {}},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(parse(c.bytes), c.loads);
    // After a failed parse the header is left unchecked, so those cases carry no values.
    if (c.loads) {
      EXPECT_EQ(header_values(), c.values);
    }
  }
}

TEST_F(SlideTextTest, KeepsTheLow16BitsOfEveryNumber) {
  const std::string sevens(5000, '7');
  // Values wrap to signed 16 bits: 40000 becomes 40000 - 65536 = -25536. For the 5000 sevens,
  // 10^5000 is a multiple of 65536, so nine times the result must be -7 modulo 65536, and 9 * 7281
  // = 65529 is just that.
  const HeaderCase cases[] = {
      {"16-bit limits", "2,40,32767,-32768,0,0,0", 1, {2, 40, 32767, -32768, 0, 0, 0}},
      {"just outside", "2,40,32768,-32769,65535,65536,-65536", 1, {2, 40, -32768, 32767, -1, 0, 0}},
      {"default_attr above a byte", "2,40,1,1,40000,0,0", 1, {2, 40, 1, 1, -25536, 0, 0}},
      {"30 digits", "2,40,1,1,1,1,123456789012345678901234567890", 1, {2, 40, 1, 1, 1, 1, 2770}},
      {"5000 digits",
       "2,40," + sevens + ",-" + sevens + ",1,1,1",
       1,
       {2, 40, 7281, -7281, 1, 1, 1}},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(parse(c.bytes), c.loads);
    EXPECT_EQ(header_values(), c.values);
  }
}

struct RangeCase {
  std::string header;
  int page_lines;
  int line_width;
  int advance_delay;
};

TEST_F(SlideTextTest, BringsWindowSizeIntoRangeBeforeUsingIt) {
  // Lines end up within 1 to 4000 and the width within 0 to 80, after the cut to 16 bits: 65535 is
  // first -1 and then 1, while 65616 is already 80. The delay is two thirds of the adjusted width,
  // rounded down: 80 gives 160 / 3 = 53, and 1 gives 0.
  const RangeCase cases[] = {
      {"20,60,1,1,7,0,0", 20, 60, 40},      {"1,1,1,1,7,0,0", 1, 1, 0},
      {"1,2,1,1,7,0,0", 1, 2, 1},           {"1,80,1,1,7,0,0", 1, 80, 53},
      {"0,81,1,1,7,0,0", 1, 80, 53},        {"-5,-3,1,1,7,0,0", 1, 0, 0},
      {"4000,3,1,1,7,0,0", 4000, 3, 2},     {"4001,32767,1,1,7,0,0", 4000, 80, 53},
      {"65535,65616,1,1,7,0,0", 1, 80, 53},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.header);
    ASSERT_EQ(parse(c.header), 1);
    EXPECT_EQ(slide_text.header.page_lines, c.page_lines);
    EXPECT_EQ(slide_text.header.line_width, c.line_width);
    EXPECT_EQ(slide_text.advance_delay, c.advance_delay);
    // These inputs have no text after the header, so the table consists of just the empty lines
    // that fill the page.
    EXPECT_EQ(slide_text.line_count, c.page_lines);
  }
}

TEST_F(SlideTextTest, PadsAndFillsWithTheAdjustedValues) {
  // A width above 80 pads to 80, not beyond.
  ASSERT_EQ(parse("1,200,1,1,7,0,0\nab\ncd\n"), 1);
  EXPECT_EQ(stored_lines(), (std::vector<std::string>{padded("ab\n", 80), padded("cd\n", 80)}));
  // Raised to one line, a one-line text is short and loses its line.
  ASSERT_EQ(parse("-1,4,1,1,7,0,0\nab\n"), 1);
  EXPECT_EQ(stored_lines(), (std::vector<std::string>{""}));
  // Lowered to 4000, a two-line text is filled up to 4000 lines.
  ASSERT_EQ(parse("5000,4,1,1,7,0,0\nab\ncd\n"), 1);
  ASSERT_EQ(slide_text.line_count, 4000);
  EXPECT_EQ(stored(0), "ab\n ");
  // The second line was read, but as the last line of a short text it is emptied like the filler
  // after it.
  EXPECT_EQ(stored(1), "");
  EXPECT_EQ(stored(3999), "");
}

struct LinesCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(SlideTextTest, SplitsTheTextIntoStoredLines) {
  const std::string a100(100, 'A'), b80(80, 'B'), c79(79, 'C');
  // A stored line takes at most 80 bytes, its line feed included and carriage returns not counted,
  // so 80 letters leave their line feed to form a line of its own. After the seventh number up to
  // nine more bytes are dropped, ending early at a line feed: a rest of eight goes with its line
  // feed, a rest of ten leaves "g\n" as the first line. Page size 1 with two or more lines keeps
  // the filling of short texts out of these results.
  const LinesCase cases[] = {
      {"100 characters",
       "1,10,1,1,7,0,0\n" + a100 + "\nend\n",
       {a100.substr(0, 80), a100.substr(80) + "\n", padded("end\n", 10)}},
      {"exactly 80",
       "1,10,1,1,7,0,0\n" + b80 + "\nx\n",
       {b80, padded("\n", 10), padded("x\n", 10)}},
      {"Ctrl-Z mid-file",
       "1,10,1,1,7,0,0\nab\ncd\x1A"
       "ef\ngh\n",
       {padded("ab\n", 10), padded("cd", 10)}},
      {"CR LF", "1,10,1,1,7,0,0\r\na\rb\r\ncd\r\n", {padded("ab\n", 10), padded("cd\n", 10)}},
      // A carriage return is not one of the 80: the line feed after it
      // still belongs to the line.
      {"79 and CR LF", "1,10,1,1,7,0,0\n" + c79 + "\r\nx\n", {c79 + "\n", padded("x\n", 10)}},
      {"80 and CR LF",
       "1,10,1,1,7,0,0\n" + b80 + "\r\nx\n",
       {b80, padded("\n", 10), padded("x\n", 10)}},
      {"CR as the 80th byte", "1,10,1,1,7,0,0\n" + c79 + "\rZ\n", {c79 + "Z", padded("\n", 10)}},
      {"two CRs", "1,10,1,1,7,0,0\na\r\rb\r\r\nx\n", {padded("ab\n", 10), padded("x\n", 10)}},
      {"80 without a line end", "1,10,1,1,7,0,0\nx\n" + b80, {padded("x\n", 10), b80}},
      {"last line without LF", "1,10,1,1,7,0,0\nab\ncd", {padded("ab\n", 10), padded("cd", 10)}},
      {"NUL ends a line", "1,10,1,1,7,0,0\nab\0cd\nxy\n"s, {padded("ab", 10), padded("xy\n", 10)}},
      {"NUL counts toward 80", "1,10,1,1,7,0,0\n" + c79 + "\0DD\n"s, {c79, padded("DD\n", 10)}},
      {"width 0 pads nothing", "1,0,1,1,7,0,0\na\n\nb", {"a\n", "\n", "b"}},
      {"escapes and tabs kept", "1,4,1,1,7,0,0\n\x1B[1m\tx\nz\n", {"\x1B[1m\tx\n", "z\n  "}},
      {"rest of 8 is dropped",
       "1,10,1,1,7,0,0 ;abcdef\nab\ncd\n",
       {padded("ab\n", 10), padded("cd\n", 10)}},
      {"rest of 9 leaves its LF",
       "1,10,1,1,7,0,0 ;abcdefg\nab\n",
       {padded("\n", 10), padded("ab\n", 10)}},
      {"rest of 10 spills",
       "1,10,1,1,7,0,0 ; abcdefg\nab\n",
       {padded("g\n", 10), padded("ab\n", 10)}},
      {"rest spills after a split header",
       "1,\n10,1,1,\n7,0,0;abcdefghZ\nab\n",
       {padded("Z\n", 10), padded("ab\n", 10)}},
      {"text after the header line",
       "1,10,1,1,7,0,0\nab\ncd\n",
       {padded("ab\n", 10), padded("cd\n", 10)}},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(parse(c.bytes), 1);
    EXPECT_EQ(stored_lines(), c.lines);
  }
}

TEST_F(SlideTextTest, ShortTextEndsInEmptyLines) {
  // A text with no more lines than the page loses its last one to an empty line: three lines on a
  // page of three store two. Only with a fourth line is everything kept, and the table then holds
  // more lines than page_lines.
  const LinesCase cases[] = {
      {"header only", "3,4,1,1,7,0,0", {"", "", ""}},
      {"header line only", "3,4,1,1,7,0,0\n", {"", "", ""}},
      {"one line", "3,4,1,1,7,0,0\nab\n", {"", "", ""}},
      {"page_lines lines", "3,4,1,1,7,0,0\na\nb\nc\n", {"a\n  ", "b\n  ", ""}},
      {"page_lines + 1 lines", "3,4,1,1,7,0,0\na\nb\nc\nd\n", {"a\n  ", "b\n  ", "c\n  ", "d\n  "}},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(parse(c.bytes), 1);
    EXPECT_EQ(stored_lines(), c.lines);
  }
}

TEST_F(SlideTextTest, ReadsAtMost3999Lines) {
  // With a page of one line no filling takes part, so the count shows the reading limit alone. It
  // is one below the 4000 lines that filling can reach.
  std::string bytes = "1,8,1,1,7,0,0\n";
  for (int i = 0; i < 5000; ++i) bytes += std::to_string(i) + "\n";
  ASSERT_EQ(parse(bytes), 1);
  ASSERT_EQ(slide_text.line_count, 3999);
  // Numbering starts at 0, so the 3999th and last line kept reads 3998.
  EXPECT_EQ(stored(0), padded("0\n", 8));
  EXPECT_EQ(stored(3998), padded("3998\n", 8));
}

TEST_F(SlideTextTest, ReleaseClearsTheTable) {
  ASSERT_EQ(parse("2,4,1,1,7,0,0\na\nb\nc\n"), 1);
  // A second load without a release in between must not leak the first.
  ASSERT_EQ(parse("2,4,1,1,7,0,0\nd\ne\nf\n"), 1);
  EXPECT_EQ(stored(0), "d\n  ");
  release_slide_text();
  EXPECT_EQ(slide_text.line_count, 0);
  EXPECT_EQ(slide_text.lines[0], nullptr);
  // Releasing an already empty table must do no harm; TearDown then does it once more.
  release_slide_text();
}

TEST_F(SlideTextTest, LoadsRegularFilesOnly) {
  TempDir dir;
  std::string path =
      write_file(dir / "slide.det", "2,10,3,21,23,0,0\r\nHello\r\nWorld\r\nagain\x1Ajunk");
  ASSERT_EQ(load_slide_text(path.c_str()), 1);
  EXPECT_EQ(header_values(), (std::vector<int>{2, 10, 3, 21, 23, 0, 0}));
  EXPECT_EQ(stored_lines(), (std::vector<std::string>{padded("Hello\n", 10), padded("World\n", 10),
                                                      padded("again", 10)}));

  std::string fifo = dir / "pipe.det";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(load_slide_text((dir / "missing.det").c_str()), 0);
  EXPECT_EQ(load_slide_text(dir.path.c_str()), 0);
  // The FIFO has no writer, so a loader that opened it in the ordinary blocking way would hang
  // here.
  EXPECT_EQ(load_slide_text(fifo.c_str()), 0);
  // A regular file can still fail: the parser's refusal of a short header has to come back through
  // the loader.
  EXPECT_EQ(load_slide_text(write_file(dir / "bad.det", "2,10,3").c_str()), 0);
}

TEST_F(SlideTextTest, ReadsALargeFileWhole) {
  // Bigger than one read block, with the text after a long run of carriage
  // returns.
  TempDir dir;
  // The carriage returns neither count toward the 80 nor make lines, so "ab" must still be the
  // first stored line however the reads divide the file.
  std::string bytes = "1,4,1,1,7,0,0\n" + std::string(300000, '\r') + "ab\ncd\n";
  ASSERT_EQ(load_slide_text(write_file(dir / "big.det", bytes).c_str()), 1);
  EXPECT_EQ(stored_lines(), (std::vector<std::string>{"ab\n ", "cd\n "}));
}

}  // namespace
}  // namespace korvel::test

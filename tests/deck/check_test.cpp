/*
 * Runs the deck checker on slides built in memory and compares its findings with what each case
 * expects. For headers and backgrounds the show's own loader then reads the same file from a
 * temporary folder, so checker and show are held to one verdict. Warnings about single text lines
 * are tested on bytes alone, through check_text_bytes, with no file written. The tables give each
 * row its name as a trace, and the helpers flatten findings into text that serves both for
 * searching and for failure messages.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "deck/slide_check.h"
#include "slides/background.h"
#include "slides/slide_text.h"
#include "tests/kit/temp_dir.h"

namespace korvel::test {
using namespace korvel::deck;
namespace {

// With the default arguments this gives the 4007 bytes of a whole background. A smaller cell count
// makes a file cut short (screen_bytes - 1 gives 4006), and the trailer lands after the last cell.
std::string background(std::size_t cells = screen_bytes, const std::string& trailer = "") {
  return std::string(std::begin(bsave_header), std::end(bsave_header)) +
         std::string(cells, '\xB1') + trailer;
}

// A record of the kind ANSI-art editors append after a Ctrl-Z.
std::string sauce_record() {
  // Ctrl-Z, 7 bytes of id and version and 121 blanks make 129 bytes: the mark and a 128-byte
  // record.
  std::string record =
      "\x1A"
      "SAUCE00" +
      std::string(121, ' ');
  // The index counts from the Ctrl-Z, so this is byte 99 of the record itself.
  record[100] = '\x01';
  return record;
}

// Twelve text lines, more than the windows of these tests hold.
std::string text_with(const std::string& header) {
  std::string text = header + "\r\n";
  for (int i = 1; i <= 12; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// Only the .DEB path is handed over; check_slide looks for the .DET beside it, so the result
// covers both files. The names are fixed, and a second call in the same folder overwrites the
// first pair.
std::vector<Finding> check_pair(const TempDir& dir, const std::string& deb,
                                const std::string& det) {
  write_file(dir / "S.DEB", deb);
  write_file(dir / "S.DET", det);
  return check_slide(dir / "S.DEB");
}

int count(const std::vector<Finding>& findings, Severity severity) {
  int n = 0;
  for (const Finding& f : findings) n += f.severity == severity;
  return n;
}

// No findings give an empty string, and searching any text for "" succeeds. That is why the tables
// treat an empty expectation in a branch of its own.
std::string all(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings) text += format_finding(f) + "\n";
  return text;
}

// A row has three possible outcomes: shown without findings, shown with a warning, or refused with
// one error. The last two name a part of the finding in expect.
struct HeaderCase {
  const char* name;
  std::string text;
  bool shows;          // what the show's loader makes of it
  const char* expect;  // part of a finding, or "" for none at all
};

// The show's loader and the checker read the same bytes; they must agree on
// every header: a slide the show draws has no error, one that ends the show
// has one.
TEST(CheckSlide, AgreesWithTheShowOnEveryHeader) {
  // Numbers wrap to 16 bits: 65546 - 65536 = 10, -65505 + 65536 = 31, and 4294967327 is 2^32 + 31.
  // The label's row is top_row + page_lines, so 23 + 2 = 25 still fits and 24 + 2 = 26 does not.
  // The last column is left column + line_width - 1: 41 + 40 - 1 = 80 fits, 42 gives 81. The
  // attribute keeps its low byte: 287 - 256 = 31.
  const HeaderCase cases[] = {
      {"16-bit wrap", text_with("65546,40,3,5,31,0,0"), true, "reads it as 10"},
      {"past 32 bits", text_with("2,40,3,5,4294967327,0,0"), true, "reads it as 31"},
      {"negative wrap", text_with("2,40,3,5,-65505,0,0"), true, "reads it as 31"},
      {"blanks and line ends before numbers", text_with(" 2,\t40,\r\n3, 5,\n31,0,0"), true, ""},
      {"signs", text_with("+2,40,3,5,31,-0,0"), true, ""},
      {"SAUCE after Ctrl-Z", text_with("2,40,3,5,31,0,0") + sauce_record(), true, ""},
      {"header only", "2,40,3,5,31,0,0\r\n", true, ""},
      {"blank before a comma", text_with("2 ,40,3,5,31,0,0"), false, "no blank may stand"},
      {"six numbers", text_with("2,40,3,5,31,0"), false, "a comma after bright_background"},
      {"a letter", text_with("2,40,x,5,31,0,0"), false, "top_row (a number) was expected, 'x'"},
      {"empty", "", false, "the end of the text found"},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + text_with("2,40,3,5,31,0,0"), false,
       "EF BB BF is the mark UTF-8 editors put first"},
      {"Ctrl-Z inside the header", "2,40,3\x1A,5,31,0,0\n", false, "the end of the text"},
      {"page_lines into range", text_with("0,40,3,5,31,0,0"), true, "brought into 1..4000: 1"},
      {"line_width into range", text_with("2,100,3,1,31,0,0"), true, "brought into 0..80: 80"},
      {"label below row 25", text_with("2,40,24,5,31,0,0"), true, "falls below row 25"},
      {"label on row 25", text_with("2,40,23,5,31,0,0"), true, ""},
      {"ending on column 80", text_with("2,40,3,41,31,0,0"), true, ""},
      {"as wide as the screen", text_with("2,80,3,1,31,0,0"), true, ""},
      {"past column 80", text_with("2,40,3,42,31,0,0"), true, "passes column 80"},
      {"off the screen", text_with("2,40,0,5,31,0,0"), true, "starts off the screen"},
      {"attribute wider than a byte", text_with("2,40,3,5,287,0,0"), true, "low 8 bits: 31"},
      {"long header line", text_with("2,40,3,5,31,0,0 and more"), true, "read as the first"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<Finding> findings = check_pair(dir, background(), c.text);
    EXPECT_EQ(load_slide_text((dir / "S.DET").c_str()), c.shows ? 1 : 0);
    // The loaded text is held outside this test, so it is released before the next row loads
    // another, also after a refused load.
    release_slide_text();
    // Only errors are counted here; a row that shows may still carry warnings, which the branches
    // below judge.
    EXPECT_EQ(count(findings, Severity::error), c.shows ? 0 : 1) << all(findings);
    if (*c.expect == 0) {
      EXPECT_TRUE(findings.empty()) << all(findings);
    } else {
      EXPECT_NE(all(findings).find(c.expect), std::string::npos) << all(findings);
    }
  }
}

// The row sum is 10 + 3 = 13. Judged by the number as written, the label would fall far below row
// 25 and bring a second finding.
TEST(CheckSlide, TheWrappedValueIsTheOneJudged) {
  // 65546 reads as 10: the label stands on row 13, well inside the screen.
  TempDir dir;
  std::vector<Finding> findings = check_pair(dir, background(), text_with("65546,40,3,5,31,0,0"));
  EXPECT_EQ(all(findings).find("row 25"), std::string::npos) << all(findings);
  ASSERT_EQ(findings.size(), 1u) << all(findings);
  EXPECT_EQ(findings[0].line, 1);
}

struct BackgroundCase {
  const char* name;
  std::string bytes;
  const char* error;  // "" when the show draws it
};

TEST(CheckSlide, BackgroundsAsTheShowReadsThem) {
  std::string unmarked = background();
  // Damages the header but not the length; the row expects the slide to be drawn all the same.
  unmarked[0] = 'X';
  // Length alone decides: 4007 bytes or more are drawn, so the 129 bytes of the SAUCE case do no
  // harm, and 4006 are refused.
  const BackgroundCase cases[] = {
      {"exactly 4007 bytes", background(), ""},
      {"SAUCE after the cells", background(screen_bytes, sauce_record()), ""},
      {"any header bytes", unmarked, ""},
      {"one byte short", background(screen_bytes - 1), "only 4006 bytes"},
      {"empty", "", "only 0 bytes"},
  };
  for (const BackgroundCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<Finding> findings = check_pair(dir, c.bytes, text_with("2,40,3,5,31,0,0"));
    BackgroundImage image;
    EXPECT_EQ(load_background((dir / "S.DEB").c_str(), image), *c.error ? 0 : 1);
    if (*c.error == 0) {
      EXPECT_TRUE(findings.empty()) << all(findings);
    } else {
      // ASSERT rather than EXPECT, because findings[0] does not exist in an empty list. A failure
      // here leaves the whole test, and later rows do not run.
      ASSERT_EQ(findings.size(), 1u) << all(findings);
      EXPECT_EQ(findings[0].severity, Severity::error);
      EXPECT_NE(findings[0].message.find(c.error), std::string::npos) << all(findings);
    }
  }
}

// The three slides share one folder, so each needs a stem of its own; a text left by another would
// otherwise be found for ALONE.DEB.
TEST(CheckSlide, FindsTheTextInAnyCaseAndSaysWhenItIsNotThere) {
  TempDir dir;
  write_file(dir / "lower.deb", background());
  write_file(dir / "lower.det", text_with("2,40,3,5,31,0,0"));
  EXPECT_TRUE(check_slide(dir / "lower.deb").empty());

  write_file(dir / "ALONE.DEB", background());
  std::vector<Finding> findings = check_slide(dir / "ALONE.DEB");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].severity, Severity::error);
  EXPECT_NE(findings[0].message.find("no text file"), std::string::npos);

  write_file(dir / "PIPE.DEB", background());
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
  // checker that simply opened it would hang the test.
  ASSERT_EQ(mkfifo((dir / "PIPE.DET").c_str(), 0600), 0);
  findings = check_slide(dir / "PIPE.DEB");  // never waits on the FIFO
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_NE(findings[0].message.find("not a regular file"), std::string::npos);
}

struct LineCase {
  const char* name;
  std::string header;
  std::vector<std::string> lines;
  int line;            // of the finding in the file, or 0 for none
  const char* expect;  // part of the warning
};

TEST(CheckText, WarnsOfLinesThatShowOtherwiseThanWritten) {
  const std::string e = "\x1B";
  // Most rows have three lines against a page_lines of 2, which keeps the short-text warning away;
  // the last two rows set 3 with two lines to reach it. In "[01m" the parameter ends after the 0,
  // which leaves "1m" as text. UTF-8 on two lines is reported once, at the first. The NUL row
  // passes its length, since a string made from the literal alone would stop at the NUL.
  const LineCase cases[] = {
      {"plain text", "2,20,3,5,31,0,0", {"no escapes at all", "still fine", "x"}, 0, ""},
      {"colour escapes", "2,20,3,5,31,0,0", {e + "[1;33mTitle", e + "[0mtext", "x"}, 0, ""},
      {"cut by the read",
       "2,80,3,1,31,0,0",
       {"a", std::string(85, 'x'), "b"},
       3,
       "longer than 80 bytes"},
      {"wider than the window",
       "2,4,3,5,31,0,0",
       {"abcdef", "ok", "x"},
       2,
       "6 characters, but the window shows 4"},
      {"digits of one parameter",
       "2,20,3,5,31,0,0",
       {e + "[01mX", "a", "b"},
       2,
       "\\e[0 is not closed by 'm' (each parameter is one character): \"1m\" after it"},
      {"not a reset", "2,20,3,5,31,0,0", {"a", e + "[mX", "b"}, 3, "it is not a reset"},
      {"no bracket", "2,20,3,5,31,0,0", {e + "xhi", "a", "b"}, 2, "has no '['"},
      {"UTF-8",
       "2,20,3,5,31,0,0",
       {"a", "caf\xC3\xA9 cr\xC3\xA8me", "b"},
       3,
       "shows \xE2\x94\x9C\xE2\x8C\x90 here; convert the file with iconv"},
      {"UTF-8 on two lines", "2,20,3,5,31,0,0", {"a", "caf\xC3\xA9", "cr\xC3\xA8me"}, 3, "UTF-8"},
      {"one UTF-8 character of three bytes",
       "2,20,3,5,31,0,0",
       {"\xE2\x94\x80", "a", "b"},
       2,
       "UTF-8"},
      // Code page 437 box drawing, as korvel-deck text writes it: C4 BF (a
      // corner after a line) is a valid UTF-8 pair, the rest of a box is not.
      {"a corner after a line", "2,20,3,5,31,0,0", {"a", "\xC4\xBF", "b"}, 0, ""},
      {"a box", "2,20,3,5,31,0,0", {"\xDA\xC4\xC4\xBF", "\xB3  \xB3", "\xC0\xC4\xC4\xD9"}, 0, ""},
      {"letters of code page 437", "2,20,3,5,31,0,0", {"caf\x82 cr\x8Ame", "a", "b"}, 0, ""},
      {"NUL", "2,20,3,5,31,0,0", {std::string("a\0b", 3), "a", "b"}, 2, "NUL"},
      {"short text loses its last line",
       "3,20,3,5,31,0,0",
       {"one", "lost"},
       3,
       "its last line is never shown"},
      {"short text ending in a blank line", "3,20,3,5,31,0,0", {"one", e + "[0m  "}, 0, ""},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.header + "\r\n";
    for (const std::string& line : c.lines) bytes += line + "\r\n";
    std::vector<Finding> findings = check_text_bytes("S.DET", bytes);
    if (c.line == 0) {
      EXPECT_TRUE(findings.empty()) << all(findings);
      continue;
    }
    ASSERT_EQ(findings.size(), 1u) << all(findings);
    EXPECT_EQ(findings[0].severity, Severity::warning);
    EXPECT_EQ(findings[0].line, c.line);
    EXPECT_NE(findings[0].message.find(c.expect), std::string::npos) << all(findings);
  }
}

TEST(CheckText, SaysWhereTheShowStopsReading) {
  std::string bytes = "1,20,3,5,31,0,0\n";
  for (int i = 0; i < 4005; ++i) bytes += "l\n";
  std::vector<Finding> findings = check_text_bytes("S.DET", bytes);
  ASSERT_EQ(findings.size(), 1u) << all(findings);
  EXPECT_EQ(findings[0].line, 4001);
  EXPECT_NE(findings[0].message.find("3999 lines at most"), std::string::npos);
}

}  // namespace
}  // namespace korvel::test

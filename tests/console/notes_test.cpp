// Speaker notes: found beside the slide in any case, made safe for the
// terminal, wrapped to the console's width.
#include "console/notes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/kit/temp_dir.h"

namespace korvel::test {
namespace {

// The replacement character, expected wherever safe_text refuses a control, a direction mark or
// malformed UTF-8.
constexpr char32_t bad = 0xFFFD;

// The table also fixes how many replacements appear. A surrogate's three bytes give one, while C0
// AF gives two, since C0 can never begin a character and AF cannot stand alone. Line ends and tabs
// are not refused but simplified: CR LF becomes LF, a tab one blank.
TEST(Notes, NothingThatCanSteerTheTerminalGetsThrough) {
  const struct {
    std::string bytes;
    std::u32string text;
  } cases[] = {
      {"plain words\n", U"plain words\n"},
      {"\x1b[31mred", std::u32string{bad} + U"[31mred"},
      {"bell\x07", std::u32string(U"bell") + bad},
      {std::string("nul\0!", 5), std::u32string(U"nul") + bad + U"!"},
      {"del\x7f", std::u32string(U"del") + bad},
      {"c1 \xc2\x9b"
       "2J",
       std::u32string(U"c1 ") + bad + U"2J"},  // U+009B, a CSI
      {"\xe2\x80\xae"
       "evil",
       std::u32string{bad} + U"evil"},  // right-to-left override
      {"line\xe2\x80\xa8sep", std::u32string(U"line") + bad + U"sep"},
      {"crlf\r\nnext", U"crlf\nnext"},
      {"tab\there", U"tab here"},
      {"caf\xc3\xa9 \xe2\x80\x94 \xe6\x97\xa5", U"café — 日"},
      {"\xff", std::u32string{bad}},
      {"\xc0\xaf", std::u32string{bad, bad}},           // overlong '/'
      {"\xed\xa0\x80", std::u32string{bad}},            // a surrogate
      {"cut \xe2\x80", std::u32string(U"cut ") + bad},  // ends mid-character
      {"\xf4\x90\x80\x80", std::u32string{bad}},        // past U+10FFFF
      {"\xe0\x80\xaf", std::u32string{bad}},            // overlong, three bytes
  };
  for (const auto& c : cases) {
    // The view is given its length because one case holds a NUL byte, where a plain C string would
    // end early.
    EXPECT_EQ(safe_text(std::string_view(c.bytes.data(), c.bytes.size())), c.text)
        << testing::PrintToString(c.bytes);
  }
}

// At width 9, "one two" takes 7 cells and "three" would make it 13, so the line breaks there and
// the blank is dropped. An empty line inside the text is kept, but a final newline adds none.
TEST(Notes, WrappingBreaksAtBlanksAndCutsLongWords) {
  const struct {
    std::u32string text;
    int width;
    std::vector<std::u32string> lines;
  } cases[] = {
      {U"one two three four", 9, {U"one two", U"three", U"four"}},
      {U"abcdefghijkl", 5, {U"abcde", U"fghij", U"kl"}},
      {U"a\n\nb\n", 5, {U"a", U"", U"b"}},
      {U"日本語の文", 4, {U"日本", U"語の", U"文"}},  // two cells each
      {U"日", 1, {U"日"}},                            // wider than the line: shown alone
      {U"exactly10!", 10, {U"exactly10!"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wrap_text(c.text, c.width), c.lines) << c.width;
  }
  // Width 0 gives no lines at all, unlike width 1, where a character two cells wide is still
  // shown.
  EXPECT_TRUE(wrap_text(U"words", 0).empty());
}

TEST(Notes, CutToWidthCountsCells) {
  // Each character takes two cells, so the third would end at cell 6; the cut leaves 4 cells
  // rather than half a character.
  EXPECT_EQ(cut_to_width(U"日本語", 5), U"日本");
  EXPECT_EQ(cut_to_width(U"abc", 3), U"abc");
  EXPECT_EQ(cut_to_width(U"abc", 0), U"");
}

// With both B.NOTES and b.notes present, the exact name must win over the other case. That needs a
// file system that tells case apart, or the second write would replace the first file. Missing
// notes, or a missing folder, give empty results rather than an error.
TEST(Notes, FoundBesideTheSlideInAnyCase) {
  TempDir dir;
  write_file(dir / "A.DEB", "");
  write_file(dir / "a.notes", "lower case name\n");
  write_file(dir / "B.deb", "");
  write_file(dir / "B.NOTES", "exact\n");
  write_file(dir / "b.notes", "other case\n");
  EXPECT_EQ(notes_path_for(dir / "A.DEB"), dir / "a.notes");
  EXPECT_EQ(read_notes(dir / "A.DEB"), U"lower case name\n");
  EXPECT_EQ(read_notes(dir / "B.deb"), U"exact\n");
  EXPECT_EQ(notes_path_for(dir / "C.DEB"), "");
  EXPECT_EQ(read_notes(dir / "C.DEB"), U"");
  EXPECT_EQ(read_notes(dir / "missing-folder/A.DEB"), U"");
}

TEST(Notes, OnlyRegularFilesAreReadAndOnlyUpToTheLimit) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "F.NOTES").c_str(), 0600), 0);  // a read would wait for a writer
  EXPECT_EQ(read_notes(dir / "F.DEB"), U"");
  ASSERT_EQ(mkdir((dir / "D.NOTES").c_str(), 0700), 0);
  EXPECT_EQ(read_notes(dir / "D.DEB"), U"");
  write_file(dir / "BIG.NOTES", std::string(notes_limit + 100, 'x'));
  // The text is all ASCII, one byte to a character, so the character count can be compared with
  // the limit directly: 100 bytes too many are cut off and the rest is still returned.
  EXPECT_EQ(read_notes(dir / "BIG.DEB").size(), notes_limit);
}

}  // namespace
}  // namespace korvel::test

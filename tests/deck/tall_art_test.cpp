// korvel-deck import of art taller than a screen (--split), of art whose
// name says nothing of its format (--format, the content), and what it tells
// of the art it reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/deck_cases.h"

namespace korvel::test {
namespace {

// `rows` rows on blue, each its number's letter (A, B, ... cycling) in
// column 1, a # in its number's colour in column 2, then blanks, grey on
// blue, to column 60 (the art's own blank).
std::string tall_ans(int rows) {
  std::string bytes;
  // The letter and the # take columns 1 and 2, and 58 blanks bring the row to column 60. The
  // colour digit is row % 8 in ANSI order, so row 1 is written as \x1B[31m, red. The \x1B[37m
  // after the # puts the blanks back to grey on blue.
  for (int row = 0; row < rows; ++row)
    bytes += "\x1B[0;44m" + std::string(1, static_cast<char>('A' + row % 26)) + "\x1B[3" +
             std::to_string(row % 8) + "m#\x1B[37m" + std::string(58, ' ') + "\x1B[0m\r\n";
  return bytes;
}

// 59 rows need three screens of 25, which hold 75, so 16 rows of the last are padding. Each cell
// row of every part is compared with the art row it came from, so a row lost or repeated where two
// parts meet would show.
TEST(DeckImportSplit, EveryTwentyFiveRowsABackgroundTheLastPaddedInTheArtsBlank) {
  TempDir dir;
  write_file(dir / "tall.ans", tall_ans(59));
  korvel::test::HeadlessRun run =
      run_deck(dir, {"import", dir / "tall.ans", "--split", "-o", dir / "TALL.DEB"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The attribute is told in hexadecimal: 17 is 0x17, light grey (7) on blue (1), and character 20
  // is the space.
  EXPECT_NE(run.out.find("it is 59 rows tall: 3 backgrounds of 25 rows, the last padded with 16 "
                         "blank rows (character 20, attribute 17)"),
            std::string::npos)
      << run.out;
  // Rows are counted from 1 in messages: the third part starts at 2 * 25 + 1 = 51.
  EXPECT_NE(run.out.find("TALL03.DEB: rows 51 to 59"), std::string::npos) << run.out;
  const std::string parts[] = {read_file(dir / "TALL01.DEB"), read_file(dir / "TALL02.DEB"),
                               read_file(dir / "TALL03.DEB")};
  for (int part = 0; part < 3; ++part) {
    SCOPED_TRACE(part + 1);
    // 80 x 25 cells of two bytes take 4000 bytes, which leaves 7 for the rest of the file. The
    // assertion ends the test on a wrong size, before cells are looked up in it.
    ASSERT_EQ(parts[part].size(), 4007u);
    for (int row = 1; row <= 25; ++row) {
      // In the third part, row 9 gives 2 * 25 + 9 - 1 = 58, the last row of the art. Row 10 gives
      // 59 and falls to the padding branch.
      const int art_row = part * 25 + row - 1;  // 0-based
      if (art_row < 59) {
        EXPECT_EQ(deb_cell(parts[part], 1, row), std::make_pair('A' + art_row % 26, 0x17)) << row;
        // ANSI and the PC number the colours with red and blue swapped: ANSI 1 (red) is PC 4, and
        // ANSI 4 (blue) is PC 1. The index is the digit tall_ans wrote, so art row 1 must show
        // attribute 0x10 | 4 = 0x14.
        constexpr int pc_of_ansi[] = {0, 4, 2, 6, 1, 5, 3, 7};
        EXPECT_EQ(deb_cell(parts[part], 2, row),
                  std::make_pair(int{'#'}, 0x10 | pc_of_ansi[art_row % 8]))
            << row;
        // Column 30 lies in the art's own run of blanks, which ends at column 60.
        EXPECT_EQ(deb_cell(parts[part], 30, row), std::make_pair(0x20, 0x17)) << row;
      } else {
        // Padding: the art's own blank, a blank on blue.
        EXPECT_EQ(deb_cell(parts[part], 1, row), std::make_pair(0x20, 0x17)) << row;
        // Column 80 is beyond the 60 columns the art draws, so the padding has to reach the full
        // width of the screen.
        EXPECT_EQ(deb_cell(parts[part], 80, row), std::make_pair(0x20, 0x17)) << row;
      }
    }
  }
  // The 59 rows end inside the third part, so reading a fourth must give no bytes.
  EXPECT_EQ(read_file(dir / "TALL04.DEB"), "");
}

// Part names take a two-digit number before the extension even when there is a single part, and
// .DEB is added to a name without one. Options that contradict --split end with status 2 and a
// message.
TEST(DeckImportSplit, NamesAndRefusals) {
  TempDir dir;
  write_file(dir / "short.ans", tall_ans(3));
  // 30 rows leave 5 for a second part, rows 26 to 30.
  write_file(dir / "tall.ans", tall_ans(30));
  const DeckCase cases[] = {
      {"one part, padded",
       {"import", "DIR/short.ans", "--split", "-o", "DIR/S.DEB"},
       0,
       "S01.DEB: rows 1 to 3",
       ""},
      {"no extension given",
       {"import", "DIR/tall.ans", "--split", "-o", "DIR/T"},
       0,
       "T02.DEB: rows 26 to 30",
       ""},
      {"without --split, the first 25 rows, and the hint",
       {"import", "DIR/tall.ans", "-o", "DIR/ONE.DEB"},
       0,
       "rows 1 to 25 are taken (--row N picks the first; --split makes a background of every 25 "
       "rows)",
       ""},
      {"--split with --row",
       {"import", "DIR/tall.ans", "--split", "--row", "3"},
       2,
       "",
       "--split takes every row"},
      {"--split with --det",
       {"import", "DIR/tall.ans", "--split", "--det", "DIR/X.DET"},
       2,
       "",
       "--split writes several backgrounds"},
  };
  for (const DeckCase& c : cases) expect_deck_run(dir, c);
  // The art has three rows, so row 4 is the first one padded. This reads the file the first case
  // wrote, so it must come after the loop.
  EXPECT_EQ(deb_cell(read_file(dir / "S01.DEB"), 1, 4), std::make_pair(0x20, 0x17));
}

TEST(DeckImportChoice, TellsWhatTheArtIsAndWhatItDoes) {
  TempDir dir;
  std::string full;
  // Each line fills all 80 columns before its line end, so the cursor has already wrapped and the
  // line end moves it down once more. That leaves a blank row between lines: 25 + 24 = 49 rows, as
  // the last case expects.
  for (int i = 0; i < 25; ++i) full += std::string(80, '=') + "\r\n";
  write_file(dir / "greet.nfo", "\x1B[1;33mhello\x1B[0m\r\n");
  write_file(dir / "utf8.ans", "\xE2\x96\x88\xE2\x96\x88 drawn in a UTF-8 editor\r\n");
  // The escape moves to row 12, column 90, ten columns beyond the 80 the art is read at.
  write_file(dir / "moves.ans", "top\x1B[12;90Hpast the edge");
  write_file(dir / "full.txt", full);
  // BinaryText alternates character and attribute bytes, so these 160 bytes are 80 cells.
  write_file(dir / "art.dat", std::string(160, '\xB1'));
  const DeckCase cases[] = {
      {"a .nfo of ANSI escapes",
       {"import", "DIR/greet.nfo", "-o", "DIR/A.DEB"},
       0,
       "greet.nfo: ANSI, 80 x 1 cells\n  read as ANSI: it holds ANSI escapes",
       ""},
      {"--format takes it as text",
       {"import", "DIR/greet.nfo", "--format", "txt", "-o", "DIR/B.DEB"},
       0,
       "greet.nfo: text, 80 x 1 cells",
       ""},
      {"--format names a format for a name that says nothing",
       {"import", "DIR/art.dat", "--format", "bin", "-o", "DIR/C.DEB"},
       0,
       "BinaryText",
       ""},
      {"an unknown --format",
       {"import", "DIR/art.dat", "--format", "gif"},
       2,
       "",
       "--format gif: give ans, bin, xb, adf, idf, pcb or txt"},
      {"UTF-8 ANSI art",
       {"import", "DIR/utf8.ans", "-o", "DIR/D.DEB"},
       0,
       "",
       "warning: it looks like UTF-8, but ANSI art is code page 437"},
      {"a move past the edge",
       {"import", "DIR/moves.ans", "-o", "DIR/E.DEB"},
       0,
       "",
       "warning: it moves the cursor to column 90, past the 80 columns it is read at, and no "
       "SAUCE record gives a wider width"},
      {"25 full lines",
       {"import", "DIR/full.txt", "-o", "DIR/F.DEB"},
       0,
       "full.txt: text, 80 x 49 cells",
       "warning: 25 of its lines fill all 80 columns and then end"},
  };
  for (const DeckCase& c : cases) expect_deck_run(dir, c);
  // The .nfo's escapes coloured its text: bright yellow on black.
  EXPECT_EQ(deb_cell(read_file(dir / "A.DEB"), 1, 1), std::make_pair(int{'h'}, 0x0E));
}

}  // namespace
}  // namespace korvel::test

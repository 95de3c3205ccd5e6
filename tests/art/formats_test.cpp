/*
 * Builds art files in memory, with the writers or byte by byte, reads them back through import_art
 * and compares the cells, width, ice flag, warnings and error that come out. split_sauce and
 * detect_format, which deal with the trailing record and the choice of reader, are also tested on
 * their own, and screen_from_canvas on a canvas larger than a screen. Unusable input is expected
 * as a non-empty error, while input that can be read with some loss or guesswork is expected as
 * warnings. The tests share only pure helpers, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "art/import.h"
#include "art/writers.h"
#include "art/xbin.h"

namespace korvel::test {
using namespace korvel::art;
namespace {

// Adding i / 256 keeps the pairs from repeating: 7 * 256 is 0 in a byte, so without it cells 0 and
// 256 would be the same. With it they are {0, 0} and {0, 1}.
Canvas every_value() {
  Canvas canvas;
  for (int i = 0; i < 80 * 25; ++i)
    put_cell(canvas, i % 80, i / 80,
             {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7 + i / 256)});
  return canvas;
}

// Low byte first, as the headers store their numbers. The braces make a string of exactly two
// characters, so u16(2) keeps its NUL high byte.
std::string u16(unsigned value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

TEST(Sauce, ReadsTheRecordAndItsComments) {
  Sauce sauce;
  sauce.title = "A title";
  sauce.author = "me";
  sauce.data_type = sauce_character;
  sauce.file_type = sauce_ansi;
  sauce.tinfo[0] = 132;
  sauce.flags = sauce_ice_colours;
  sauce.font = "IBM VGA";
  sauce.comments = {"first line", "second"};
  std::string bytes = "body" + sauce_bytes(sauce);
  SaucedFile file = split_sauce(bytes);
  EXPECT_EQ(file.body, "body");
  EXPECT_TRUE(file.sauce.present);
  EXPECT_EQ(file.sauce.title, "A title");
  EXPECT_EQ(file.sauce.author, "me");
  EXPECT_EQ(file.sauce.tinfo[0], 132);
  EXPECT_EQ(file.sauce.flags, sauce_ice_colours);
  EXPECT_EQ(file.sauce.font, "IBM VGA");
  EXPECT_EQ(file.sauce.comments, (std::vector<std::string>{"first line", "second"}));
}

TEST(Sauce, WhatIsNotARecordStaysBody) {
  Sauce sauce;
  sauce.comments = {"x"};
  std::string record = sauce_bytes(sauce);
  std::string wrong_comment_id = record;
  wrong_comment_id[1] = 'X';  // "XOMNT"
  std::string other_version = sauce_bytes(Sauce{});
  // The record is the last 128 bytes: five of "SAUCE", then the version digits at offsets 5 and 6.
  // This turns "00" into "01", and the whole record must then stay in the body.
  other_version[other_version.size() - 128 + 6] = '1';
  struct Case {
    const char* name;
    std::string bytes;
    std::string body;
    bool present;
  } cases[] = {
      {"no record", "just text", "just text", false},
      {"shorter than a record", "SAUCE00", "SAUCE00", false},
      {"another version", "b" + other_version, "b" + other_version, false},
      {"a comment block without its id", "b" + wrong_comment_id,
       "b" + wrong_comment_id.substr(0, wrong_comment_id.size() - 128), true},
      {"NUL-ended fields", "b" + sauce_bytes(Sauce{}), "b", true},
  };
  for (const Case& c : cases) {
    SaucedFile file = split_sauce(c.bytes);
    EXPECT_EQ(file.body, c.body) << c.name;
    EXPECT_EQ(file.sauce.present, c.present) << c.name;
    EXPECT_TRUE(file.sauce.comments.empty()) << c.name;
  }
}

// A binary record beats .ans, and an ANSI one beats .bin. A character record without the ANSI file
// type settles nothing, so .XB decides there, in either case of letters. Content is the last
// resort, and plain text is what remains.
TEST(DetectFormat, RecordThenExtensionThenContent) {
  Sauce bin, ansi, ascii;
  bin.present = ansi.present = ascii.present = true;
  bin.data_type = sauce_binary_text;
  ansi.data_type = ascii.data_type = sauce_character;
  ansi.file_type = sauce_ansi;
  struct Case {
    Sauce sauce;
    const char* extension;
    const char* body;
    Format format;
  } cases[] = {
      {bin, ".ans", "", Format::bin},
      {ansi, ".bin", "", Format::ans},
      {ascii, ".XB", "", Format::xbin},
      {Sauce{}, ".ADF", "", Format::adf},
      {Sauce{}, ".idf", "", Format::idf},
      {Sauce{}, ".pcb", "", Format::pcboard},
      // A text's name gives way to ANSI escapes in it, and only to them.
      {Sauce{}, ".nfo", "\x1B[0m", Format::ans},
      {Sauce{}, ".TXT", "a\x1B[1;31mred\x1B[0m", Format::ans},
      {Sauce{}, ".txt", "an ESC [ that starts nothing: \x1B[ x \x1B[1", Format::text},
      {Sauce{}, ".nfo", "plain", Format::text},
      {Sauce{}, "", "XBIN\x1A..", Format::xbin},
      {Sauce{}, ".art", "a\x1B[1mb", Format::ans},
      {Sauce{}, "", "@X1Fhi", Format::pcboard},
      {Sauce{}, ".DEB", "plain", Format::text},
  };
  for (const Case& c : cases)
    EXPECT_EQ(detect_format(c.sauce, c.extension, c.body), c.format) << c.extension << c.body;
}

TEST(RoundTrip, BinAndXbinKeepEveryCell) {
  Canvas canvas = every_value();
  for (bool ice : {false, true}) {
    Sauce sauce;
    sauce.flags = ice ? sauce_ice_colours : 0;
    // The .bin bytes must carry their width in the record: a bare .bin is read as 160 columns with
    // a warning, which would fail both the canvas and the warnings check.
    for (const auto& [bytes, extension] : {std::pair{write_bin(canvas, sauce), ".bin"},
                                           std::pair{write_xbin(canvas, sauce), ".xb"}}) {
      ArtImage image = import_art(bytes, extension);
      EXPECT_TRUE(image.error.empty()) << extension;
      EXPECT_EQ(image.canvas, canvas) << extension;
      EXPECT_EQ(image.ice, ice) << extension;
      EXPECT_TRUE(image.warnings.empty()) << extension;
    }
  }
}

TEST(RoundTrip, XbinCompressesRunsAndKeepsThem) {
  Canvas canvas;
  for (int i = 0; i < 80 * 25; ++i) {
    int row = i / 80;
    // A row of one cell, of one character, of one attribute, of no runs.
    std::uint8_t character = row % 4 == 0 || row % 4 == 1 ? 0xB1 : static_cast<std::uint8_t>(i);
    std::uint8_t attribute = row % 4 == 0 || row % 4 == 2 ? 0x1E : static_cast<std::uint8_t>(i * 3);
    put_cell(canvas, i % 80, row, {character, attribute});
  }
  std::string bytes = write_xbin(canvas, Sauce{});
  // Uncompressed, the 2000 cells alone take 4000 bytes before any header, so a smaller file proves
  // that runs were packed.
  EXPECT_LT(bytes.size(), 2u * 80 * 25);
  EXPECT_EQ(import_art(bytes, ".xb").canvas, canvas);
}

TEST(RoundTrip, AnsKeepsEveryCellButFiveStandIns) {
  Canvas canvas = every_value();
  int stand_ins = 0;
  ArtImage image = import_art(write_ans(canvas, Sauce{}, stand_ins), ".ans");
  EXPECT_EQ(stand_ins, 5 * 8);  // 2000 cells hold each character 7 or 8 times
  Screen want = screen_from_canvas(canvas, 0), got = screen_from_canvas(image.canvas, 0);
  // Screen cells alternate character and attribute, hence the step of two. Only a character listed
  // in ans_stand_ins may change; its attribute must still survive.
  for (std::size_t i = 0; i < want.cells.size(); i += 2) {
    std::uint8_t character = want.cells[i];
    for (const StandIn& stand_in : ans_stand_ins) {
      if (stand_in.character == want.cells[i]) character = stand_in.written_as;
    }
    ASSERT_EQ(got.cells[i], character) << "cell " << i / 2;
    ASSERT_EQ(got.cells[i + 1], want.cells[i + 1]) << "cell " << i / 2;
  }
}

TEST(Readers, BinWidthFromTheRecord) {
  std::string pairs(2 * 40 * 2, 'x');
  Sauce sauce;
  sauce.present = true;
  sauce.data_type = sauce_binary_text;
  sauce.file_type = 20;  // 40 columns, as width / 2
  EXPECT_EQ(import_art(pairs + sauce_bytes(sauce), ".bin").canvas.width, 40);
  ArtImage bare = import_art(pairs, ".bin");
  EXPECT_EQ(bare.canvas.width, 160);
  EXPECT_FALSE(bare.warnings.empty());
}

// The width a .BIN's record gives, at the edges of what it can say: the
// width field wins over the file type's half width, 1024 columns is the
// most, and a record that gives none is read as 160 columns with a warning.
TEST(Readers, BinWidthAtTheEdgesOfTheRecord) {
  const struct {
    const char* name;
    std::uint16_t width_field;
    std::uint8_t file_type;
    int width;  // 0: refused
    bool warned;
  } cases[] = {
      {"the most columns", 1024, 0, 1024, false},
      {"one column more", 1025, 0, 0, false},
      {"the width field over the half width", 81, 40, 81, false},
      {"one column", 1, 0, 1, false},
      {"the widest half width", 0, 255, 510, false},
      {"the narrowest half width", 0, 1, 2, false},
      {"a record of no width", 0, 0, 160, true},
  };
  // 1030 cells overfill even the widest row allowed, so each accepted width gives at least two
  // rows.
  const std::string pairs(2 * 1030, 'x');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sauce sauce;
    sauce.present = true;
    sauce.data_type = sauce_binary_text;
    sauce.file_type = c.file_type;
    sauce.tinfo[0] = c.width_field;
    const ArtImage image = import_art(pairs + sauce_bytes(sauce), ".bin");
    if (c.width == 0) {
      EXPECT_NE(image.error.find("more than 1024"), std::string::npos) << image.error;
      continue;
    }
    EXPECT_EQ(image.error, "");
    EXPECT_EQ(image.canvas.width, c.width);
    // Rounds up, as a part-filled last row still counts: 81 columns give (1030 + 80) / 81 = 13
    // rows, the last holding 58 cells.
    EXPECT_EQ(image.canvas.height, (1030 + c.width - 1) / c.width);
    EXPECT_EQ(!image.warnings.empty(), c.warned);
  }
}

TEST(Readers, XbinReportsWhatTheSlideCannotKeep) {
  // Signature, width 2, height 1 and font height 16; each import below adds its own flags byte.
  // The palette is 16 colours of 3 bytes, the font 256 glyphs of 16 rows.
  std::string header = std::string("XBIN\x1A") + u16(2) + u16(1) + '\x10';
  std::string palette(48, '\x01'), font(16 * 256, '\x55');
  ArtImage image = import_art(
      header + char(xbin_palette | xbin_font | xbin_non_blink) + palette + font + "AbCd", "");
  EXPECT_TRUE(image.error.empty()) << image.error;
  EXPECT_TRUE(image.ice);
  EXPECT_EQ(image.canvas.cells, (std::vector<Cell>{{'A', 'b'}, {'C', 'd'}}));
  EXPECT_EQ(image.warnings.size(), 2u);
  // The flag promises a 4096-byte font but two bytes follow, which is an error, not a warning.
  EXPECT_FALSE(import_art(header + char(xbin_font) + "ab", "").error.empty());
  EXPECT_FALSE(import_art("XBIN\x1A\x00\x00", ".xb").error.empty());
  // The count byte 0x05 announces six literal cells and only one follows. Cut cell data costs a
  // warning. "\x05" stands apart from "ab" because a hex escape would swallow those letters as
  // further digits.
  ArtImage cut = import_art(header + char(xbin_compressed) +
                                "\x05"
                                "ab",
                            "");
  EXPECT_FALSE(cut.warnings.empty());
}

TEST(Readers, IceDrawRunsAndWindow) {
  // The window's corners are columns 0 and 2, both included, so the width is 3. The word 1 marks a
  // run: a count of 4, then the cell to repeat. One plain cell and four repeated ones make five,
  // and the sixth is a default cell that fills up the second row. "\x04" is split from "1.4" so
  // that the 1 is not taken as a hex digit.
  std::string body = std::string(
                         "\x04"
                         "1.4") +
                     u16(0) + u16(0) + u16(2) + u16(0) + "Ab" + std::string("\x01\x00", 2) +
                     u16(4) + "Zc";
  // The font and palette close the file, so the reader needs these 4096 + 48 bytes even though the
  // test ignores their content.
  ArtImage image = import_art(body + std::string(4096 + 48, '\0'), ".idf");
  EXPECT_TRUE(image.error.empty()) << image.error;
  EXPECT_EQ(image.canvas.width, 3);
  EXPECT_TRUE(image.ice);
  EXPECT_EQ(image.canvas.cells,
            (std::vector<Cell>{{'A', 'b'}, {'Z', 'c'}, {'Z', 'c'}, {'Z', 'c'}, {'Z', 'c'}, {}}));
  EXPECT_FALSE(import_art("\x04"
                          "1.4 short",
                          ".idf")
                   .error.empty());
  EXPECT_FALSE(import_art(std::string(10, 'x'), ".adf").error.empty());
}

TEST(Readers, PcboardCodes) {
  // @CLS@ wipes "gone", so 'a' lands in the first cell. A colour code takes exactly two hex
  // digits, in either case, which leaves the 'a' and 'b' after them as text. The colour lasts
  // across the line break.
  ArtImage image = import_art("gone@CLS@@X1Fa@X4eb@POS:3c\r\nd", ".pcb");
  EXPECT_EQ(image.canvas.cells[0], (Cell{'a', 0x1F}));
  EXPECT_EQ(image.canvas.cells[1], (Cell{'b', 0x4E}));
  EXPECT_EQ(image.canvas.cells[2], (Cell{'P', 0x4E}));  // an unknown code: its @ is dropped
  EXPECT_EQ(cell_at(image.canvas, 0, 1), (Cell{'d', 0x4E}));
}

TEST(Readers, TextInUtf8OrCodePage437) {
  ArtImage utf8 = import_art("\xC3\xA9\xE2\x94\x80\xE2\x82\xAC\n\tx", ".txt");
  EXPECT_EQ(utf8.canvas.cells[0].character, 0x82);  // é
  EXPECT_EQ(utf8.canvas.cells[1].character, 0xC4);  // ─
  EXPECT_EQ(utf8.canvas.cells[2].character, '?');   // € has no code page 437 form
  EXPECT_EQ(cell_at(utf8.canvas, 8, 1).character, 'x');
  EXPECT_EQ(utf8.warnings.size(), 1u);
  // 0x82 cannot start a UTF-8 sequence, so the bytes are taken as code page 437. The format is
  // forced because the escape would otherwise turn the file into ANSI.
  ArtImage cp437 = import_art("\x82\xC4\x1B[1m", ".txt", Format::text);
  EXPECT_EQ(cp437.canvas.cells[0].character, 0x82);
  EXPECT_EQ(cp437.canvas.cells[2].character, 0x1B);  // text shows escapes as glyphs
}

TEST(Screen, TakesTwentyFiveRowsFromTheFirstAndCutsAt80Columns) {
  Canvas canvas;
  canvas.width = 90;
  for (int row = 0; row < 40; ++row) put_cell(canvas, 85, row, {'x', 0x1F});
  for (int row = 0; row < 40; ++row)
    put_cell(canvas, 0, row, {static_cast<std::uint8_t>('A' + row % 26), 0x1F});
  // Row 10 starts with 'A' + 10 = 'K', and the last of the 25 rows is row 34. Column 85 must be
  // dropped, not wrapped, so column 79 stays a blank in attribute 0x07.
  Screen screen = screen_from_canvas(canvas, 10);
  EXPECT_EQ(screen.cells[0], 'K');
  EXPECT_EQ(screen.cells[2 * 80 * 24], 'A' + 34 % 26);
  EXPECT_EQ(screen.cells[2 * 79], ' ');
  EXPECT_EQ(screen.cells[2 * 79 + 1], 0x07);
  // Rows 30 to 39 fill the first ten screen rows; the next one has no source and must be blank.
  Screen past_the_end = screen_from_canvas(canvas, 30);
  EXPECT_EQ(past_the_end.cells[2 * 80 * 10], ' ');  // row 41 does not exist
}

}  // namespace
}  // namespace korvel::test

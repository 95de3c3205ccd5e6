// korvel-deck import, export and text as an author runs them: the files they
// write, what they tell, and their exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "art/import.h"
#include "art/sauce.h"
#include "art/writers.h"
#include "slides/background.h"
#include "tests/kit/deck_cases.h"

namespace korvel::test {
namespace {

namespace art = korvel::art;

// A slide's background with every cell's character and attribute from `cell`.
template <typename Cell>
std::string background(Cell cell) {
  // The header's 7 bytes come first, then 2000 cells of 2 bytes, which makes the 4007 bytes the
  // tests below count on.
  std::string bytes(std::begin(korvel::bsave_header), std::end(korvel::bsave_header));
  for (int i = 0; i < 2000; ++i) {
    auto [character, attribute] = cell(i);
    bytes += static_cast<char>(character);
    bytes += static_cast<char>(attribute);
  }
  return bytes;
}

// Every byte value as a character and as an attribute.
std::string every_byte_background() {
  // 7 shares no factor with 256, so every run of 256 cells meets each attribute once, and adding i
  // / 256 shifts the pairing from one run to the next. Character 0 has attribute 0 in cell 0 but 1
  // in cell 256, as 7 * 256 + 1 leaves 1 in the low byte.
  return background([](int i) { return std::pair<int, int>{i & 0xFF, (i * 7 + i / 256) & 0xFF}; });
}

// Letter spacing 9 pixels, aspect ratio for legacy pixels: what only an
// export can use.
constexpr std::uint8_t nine_pixels_legacy = 0x04 | 0x08;

// Appends a SAUCE record to the art. `width` goes into the first TInfo field, but a BinaryText
// file gives its width as file_type, in pairs of columns: the callers pass 40 for 80 columns. The
// title, author and comment are fixed here and compared by the import test.
std::string sauced(std::string body, std::uint8_t data_type, std::uint8_t file_type, int width,
                   std::uint8_t flags = 0) {
  art::Sauce sauce;
  sauce.data_type = data_type;
  sauce.file_type = file_type;
  sauce.tinfo[0] = static_cast<std::uint16_t>(width);
  sauce.flags = flags;
  sauce.title = "Harbour";
  sauce.author = "R\x94sti";  // code page 437 o with diaeresis
  sauce.comments = {"drawn for the \x1B[2J deck"};
  return body + art::sauce_bytes(sauce);
}

// Thirty rows, each its letter at column 1, each ended by a line end.
std::string tall_ans() {
  std::string bytes;
  // Row n holds 'A' + n - 1: row 7 is G, row 25 is Y, and row 30 is the character 29 places after
  // A, past the letters.
  for (int row = 0; row < 30; ++row) bytes += std::string(1, static_cast<char>('A' + row)) + "\r\n";
  return bytes;
}

TEST(DeckImport, WritesTheArtAsAScreenAndTellsWhatItFound) {
  TempDir dir;
  write_file(dir / "red.ans", "\x1B[1;31mAB");
  write_file(dir / "tall.ans", tall_ans());
  write_file(dir / "wide.ans",
             sauced(std::string(100, 'w'), art::sauce_character, art::sauce_ansi, 100));
  write_file(dir / "pablo.ans", "\x1B[1;255;0;0tX");
  // 320 bytes are two rows of 80 cells, each cell an x with the code of x as its attribute. The
  // file has no line ends, so its shape comes from the record alone.
  write_file(dir / "signed.bin", sauced(std::string(2 * 80 * 2, 'x'), art::sauce_binary_text, 40,
                                        80, nine_pixels_legacy));
  write_file(dir / "empty.ans", "");
  // A case is a name, the arguments with DIR for the test's folder, the exit status, then text
  // looked for in the output and in the errors. Status 2 goes with a command line that is wrong,
  // and 1 with a file that cannot be used.
  const DeckCase cases[] = {
      {"an ANSI file",
       {"import", "DIR/red.ans", "-o", "DIR/red.DEB"},
       0,
       "red.ans: ANSI, 80 x 1 cells",
       ""},
      {"art taller than the screen",
       {"import", "DIR/tall.ans", "-o", "DIR/tall.DEB"},
       0,
       "it is 30 rows tall: rows 1 to 25 are taken",
       ""},
      {"a later first row",
       {"import", "DIR/tall.ans", "--row", "7", "-o", "DIR/row7.DEB"},
       0,
       "rows 7 to 30 are taken",
       ""},
      {"art wider than the screen",
       {"import", "DIR/wide.ans", "-o", "DIR/wide.DEB"},
       0,
       "",
       "it is 100 columns wide: the columns after 80 are cut"},
      {"24-bit colours",
       {"import", "DIR/pablo.ans", "-o", "DIR/pablo.DEB"},
       0,
       "",
       "nearest of the 16 VGA colours"},
      {"the record's text, shown as the glyphs",
       {"import", "DIR/signed.bin", "-o", "DIR/signed.DEB"},
       0,
       "  author: R\xC3\xB6sti\n  comment: drawn for the \xE2\x86\x90[2J deck",
       ""},
      {"the format from the record",
       {"import", "DIR/signed.bin", "-o", "DIR/signed.DEB"},
       0,
       "BinaryText, 80 x 2 cells",
       ""},
      {"an empty file is a blank screen",
       {"import", "DIR/empty.ans", "-o", "DIR/empty.DEB"},
       0,
       "wrote",
       ""},
      {"row 0",
       {"import", "DIR/tall.ans", "--row", "0"},
       2,
       "",
       "--row 0: give a row from 1 to 30"},
      {"a row below the art", {"import", "DIR/tall.ans", "--row", "31"}, 2, "", "from 1 to 30"},
      {"a row that is no number", {"import", "DIR/tall.ans", "--row", "x"}, 2, "", "--row x: give"},
      // Options are read as every program reads them: --name=value, abbreviations.
      {"a row as --row=N", {"import", "DIR/tall.ans", "--row=0"}, 2, "", "--row 0: give a row"},
      {"a row as --ro N", {"import", "--ro", "0", "DIR/tall.ans"}, 2, "", "--row 0: give a row"},
      {"no such file", {"import", "DIR/none.ans"}, 1, "", "none.ans: no such file"},
      {"a folder", {"import", "DIR/"}, 1, "", "not a regular file"},
      {"two files", {"import", "DIR/red.ans", "DIR/tall.ans"}, 2, "", "give one art file"},
      {"an unknown option",
       {"import", "--colour", "DIR/red.ans"},
       2,
       "",
       "unrecognized option '--colour'"},
      {"help", {"import", "--help"}, 0, "--det NAME.DET", ""},
  };
  // The cases share one folder and run in order, and the checks after the loop read the files they
  // left there.
  for (const DeckCase& c : cases) expect_deck_run(dir, c);

  std::string red = read_file(dir / "red.DEB");
  ASSERT_EQ(red.size(), 4007u);
  // The length 7 must be given, since the header holds zero bytes at which the literal alone would
  // end. Its last two bytes, low byte first, are 0x0FA0, the 4000 bytes of cells.
  EXPECT_EQ(red.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7));
  // Bold red: ANSI's red is colour 4 on the VGA, and bold adds 8, which makes 0x0C.
  EXPECT_EQ(deb_cell(red, 1, 1), (std::pair<int, int>{'A', 0x0C}));
  EXPECT_EQ(deb_cell(red, 3, 1), (std::pair<int, int>{' ', 0x07}));  // not reached: blank
  EXPECT_EQ(deb_cell(red, 80, 25), (std::pair<int, int>{' ', 0x07}));
  // The screen takes 25 rows from the one asked for. From row 1 the last is Y; from row 7 the
  // first is G, and the 24 rows that remain, 7 to 30, leave screen row 25 blank.
  EXPECT_EQ(deb_cell(read_file(dir / "tall.DEB"), 1, 25).first, 'Y');
  EXPECT_EQ(deb_cell(read_file(dir / "row7.DEB"), 1, 1).first, 'G');
  EXPECT_EQ(deb_cell(read_file(dir / "row7.DEB"), 1, 24).first, 'A' + 29);
  EXPECT_EQ(deb_cell(read_file(dir / "row7.DEB"), 1, 25).first,
            ' ');  // below the art
  EXPECT_EQ(deb_cell(read_file(dir / "wide.DEB"), 80, 1).first, 'w');
  EXPECT_EQ(deb_cell(read_file(dir / "wide.DEB"), 1, 2).first, ' ');  // cut, not wrapped
  EXPECT_EQ(read_file(dir / "empty.DEB").size(), 4007u);
  // What the record says of the picture stays after the cells, for the exports.
  std::string signed_deb = read_file(dir / "signed.DEB");
  ASSERT_GT(signed_deb.size(), 4007u);
  EXPECT_EQ(signed_deb[4007], '\x1A');
  art::Sauce kept = art::split_sauce(signed_deb).sauce;
  // Cutting the record off must give back exactly the header and cells, so neither the Ctrl-Z nor
  // the record counts as part of the picture.
  EXPECT_EQ(art::split_sauce(signed_deb).body.size(), 4007u);
  EXPECT_EQ(kept.title, "Harbour");
  EXPECT_EQ(kept.author, "R\x94sti");
  EXPECT_EQ(kept.comments, (std::vector<std::string>{"drawn for the \x1B[2J deck"}));
  // The letter spacing and aspect ratio bits have no use on an 80 x 25 text screen, but they must
  // outlast the import so that an export can write them again.
  EXPECT_EQ(kept.flags, nine_pixels_legacy);
}

// Every output of the tool is written beside its name and renamed into
// place: a link planted where an output goes is refused, not followed, and
// no output replaces the file it is made from, under any of its names.
TEST(DeckOutputs, NeverWriteThroughALinkNorOverTheirInput) {
  TempDir dir;
  write_file(dir / "precious", "keep me");
  write_file(dir / "art.ans", "\x1B[1;31mAB");
  write_file(dir / "talk.txt", "5,40,3,5,31,0,0\nline\n\n");
  write_file(dir / "S.DEB", every_byte_background());
  write_file(dir / "S.DET", "5,40,3,5,31,0,0\r\nline\r\n\x1A");
  // The target is relative and is looked up from the folder the link is in, so all three links
  // lead to the one file whose text is checked below.
  ASSERT_EQ(symlink("precious", (dir / "link.DEB").c_str()), 0);
  ASSERT_EQ(symlink("precious", (dir / "link.DET").c_str()), 0);
  ASSERT_EQ(symlink("precious", (dir / "link.bin").c_str()), 0);
  // A hard link makes same.DEB a second name of the very same file. The two paths differ, so only
  // the file's identity can tell that this output is the input.
  ASSERT_EQ(link((dir / "art.ans").c_str(), (dir / "same.DEB").c_str()), 0);
  const DeckCase cases[] = {
      {"import onto a link",
       {"import", "DIR/art.ans", "-o", "DIR/link.DEB"},
       1,
       "",
       "link.DEB: is a symbolic link"},
      {"text onto a link", {"text", "DIR/talk.txt", "DIR/link.DET"}, 1, "", "is a symbolic link"},
      {"export onto a link", {"export", "DIR/S.DEB", "DIR/link.bin"}, 1, "", "is a symbolic link"},
      {"import over its own art",
       {"import", "DIR/art.ans", "-o", "DIR/art.ans"},
       1,
       "",
       "is the input"},
      {"import over its art under another name",
       {"import", "DIR/art.ans", "-o", "DIR/same.DEB"},
       1,
       "",
       "same.DEB: is the input"},
      {"text over its source", {"text", "DIR/talk.txt", "DIR/talk.txt"}, 1, "", "is the input"},
      {"import onto a folder",
       {"import", "DIR/art.ans", "-o", "DIR/"},
       1,
       "",
       "not a regular file"},
  };
  for (const DeckCase& c : cases) expect_deck_run(dir, c);
  // A refusal and its exit status would not prove that nothing was written, so the link's target
  // and both sources are read back.
  EXPECT_EQ(read_file(dir / "precious"), "keep me");
  EXPECT_EQ(read_file(dir / "art.ans"), "\x1B[1;31mAB");
  EXPECT_EQ(read_file(dir / "talk.txt"), "5,40,3,5,31,0,0\nline\n\n");
  // A file replaced keeps its permissions, and nothing is left beside it.
  write_file(dir / "out.DEB", "old");
  // 0640 differs from the 0644 that the common umask of 022 gives a new file, so the mode found
  // afterwards must have been carried over from the old one.
  ASSERT_EQ(chmod((dir / "out.DEB").c_str(), 0640), 0);
  expect_deck_run(
      dir,
      {"import over an old file", {"import", "DIR/art.ans", "-o", "DIR/out.DEB"}, 0, "wrote", ""});
  struct stat info {};
  ASSERT_EQ(stat((dir / "out.DEB").c_str(), &info), 0);
  // st_mode holds the file's type as well, and the mask leaves only the permission bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(read_file(dir / "out.DEB").size(), 4007u);
  // The folder has seen every run above, the refused ones too, so this also shows that a refusal
  // leaves no half-written file behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path))
    EXPECT_FALSE(entry.path().filename().string().ends_with(".part")) << entry.path();
}

TEST(DeckImport, WritesWhatBit7MeansIntoTheSlidesText) {
  TempDir dir;
  // One row of 80 cells whose attribute C1 has bit 7 set. That bit can mean blinking or a bright
  // background; the record's flag says bright here, while the ANSI file below asks for blinking.
  write_file(dir / "ice.bin", sauced(std::string(2 * 80, '\xC1'), art::sauce_binary_text, 40, 80,
                                     art::sauce_ice_colours));
  write_file(dir / "blink.ans", "\x1B[5mX");
  // a.DET starts with field 6 at 0 and b.DET with 1, each the opposite of what its art needs, so a
  // run that left the field alone would be caught.
  write_file(dir / "a.DET", "5,40,3,5,31,0,0\r\ntext\r\n");
  write_file(dir / "b.DET", "5,40,3,5,31,1,0\r\ntext\r\n");
  write_file(dir / "broken.DET", "5 ,40\r\n");
  const DeckCase cases[] = {
      {"iCE colours set field 6",
       {"import", "DIR/ice.bin", "-o", "DIR/a.DEB", "--det", "DIR/a.DET"},
       0,
       "field 6 (bright background) set to 1",
       ""},
      {"blinking clears it",
       {"import", "DIR/blink.ans", "-o", "DIR/b.DEB", "--det", "DIR/b.DET"},
       0,
       "set to 0",
       ""},
      {"without --det the author is told",
       {"import", "DIR/ice.bin", "-o", "DIR/c.DEB"},
       0,
       "give --det NAME.DET",
       ""},
      {"a text file the show refuses",
       {"import", "DIR/ice.bin", "-o", "DIR/d.DEB", "--det", "DIR/broken.DET"},
       1,
       "",
       "broken.DET: the show cannot read it as a text file"},
      {"a missing text file",
       {"import", "DIR/ice.bin", "-o", "DIR/e.DEB", "--det", "DIR/none.DET"},
       1,
       "",
       "none.DET"},
  };
  for (const DeckCase& c : cases) expect_deck_run(dir, c);
  // Only the one digit changes: the other fields, the text and its line ends keep their bytes. The
  // file that was refused stays as it was.
  EXPECT_EQ(read_file(dir / "a.DET"), "5,40,3,5,31,1,0\r\ntext\r\n");
  EXPECT_EQ(read_file(dir / "b.DET"), "5,40,3,5,31,0,0\r\ntext\r\n");
  EXPECT_EQ(read_file(dir / "broken.DET"), "5 ,40\r\n");
}

// Reads two bytes with the low one first, as SAUCE stores its numbers. The casts keep a byte of 80
// hex or more from turning negative and filling the high byte with ones. The caller must make sure
// that at + 1 is inside the string.
std::uint16_t u16_at(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

TEST(DeckExport, WritesTheEditorsFormatsWithARecordTheyRead) {
  TempDir dir;
  write_file(dir / "SLIDE.DEB", every_byte_background());
  write_file(dir / "SLIDE.DET", "5,40,3,5,31,1,0\r\ntext\r\n");
  write_file(dir / "LONE.DEB", every_byte_background());
  // One byte short of a screen: the last cell has its character but no attribute.
  write_file(dir / "SHORT.DEB", every_byte_background().substr(0, 4006));
  art::Sauce imported;  // as korvel-deck import keeps it
  imported.title = "Harbour";
  imported.author = "R\x94sti";
  imported.comments = {"first", "second"};
  // The record claims iCE colours while KEPT.DET has field 6 at 0. The two disagree on purpose, so
  // that the export shows which of them it follows.
  imported.flags = art::sauce_ice_colours | nine_pixels_legacy;
  imported.font = "IBM VGA50";
  write_file(dir / "KEPT.DEB", every_byte_background() + art::sauce_bytes(imported));
  write_file(dir / "KEPT.DET", "5,40,3,5,31,0,0\r\ntext\r\n");
  // The 40 cells of the ANSI warning follow from the background: 2000 is 7 * 256 + 208, so each
  // character below D0 hex stands in 8 cells, and the five listed make 5 * 8.
  const DeckCase cases[] = {
      {"BinaryText", {"export", "DIR/SLIDE.DEB", "DIR/slide.bin"}, 0, "(80 x 25, iCE colours)", ""},
      {"a BinaryText's width, as ansilove reads it",
       {"export", "DIR/SLIDE.DEB", "DIR/slide.bin"},
       0,
       "ansilove reads it with -S (ansilove -S ",
       ""},
      {"XBin", {"export", "DIR/SLIDE.DEB", "DIR/slide.XB"}, 0, "wrote", ""},
      {"ANSI, with the stand-ins told",
       {"export", "DIR/SLIDE.DEB", "DIR/slide.ans"},
       0,
       "",
       "warning: 40 cells hold characters an .ANS file cannot (09 0A 0D 1A 1B"},
      {"no text file beside it",
       {"export", "DIR/LONE.DEB", "DIR/lone.bin"},
       0,
       "",
       "no text file the show reads beside"},
      {"a background the show refuses",
       {"export", "DIR/SHORT.DEB", "DIR/short.bin"},
       1,
       "",
       "SHORT.DEB: the show cannot load it"},
      {"another format",
       {"export", "DIR/SLIDE.DEB", "DIR/slide.png"},
       2,
       "",
       "must end in .ans, .bin or .xb"},
      {"one name only", {"export", "DIR/SLIDE.DEB"}, 2, "", "give SLIDE.DEB and OUT.ans"},
      {"help", {"export", "-h"}, 0, "iCE-colour flag", ""},
      {"the art's own record", {"export", "DIR/KEPT.DEB", "DIR/kept.xb"}, 0, "(80 x 25)", ""},
  };
  for (const DeckCase& c : cases) expect_deck_run(dir, c);

  const std::string deb = every_byte_background();
  korvel::Screen screen;
  // Skips the 7 bytes of header; the 4000 that remain fill the screen's cells exactly.
  std::copy(deb.begin() + 7, deb.end(), screen.cells.begin());
  const art::Canvas want = art::canvas_from_screen(screen);
  for (const char* name : {"slide.bin", "slide.XB", "lone.bin"}) {
    std::string bytes = read_file(dir / name);
    art::ArtImage image = art::import_art(bytes, "");
    EXPECT_EQ(image.canvas, want) << name;
    // SLIDE.DET has field 6 at 1, so its exports say that bit 7 is a bright background. LONE has
    // no text file to say so, and its export leaves the flag off.
    EXPECT_EQ(image.ice, std::string(name) != "lone.bin") << name;
  }
  // The record as Moebius and ansilove read a .BIN: FileType width / 2 and TInfo1 the width.
  std::string bin = read_file(dir / "slide.bin");
  // The cells without their 7-byte header, one Ctrl-Z and the record of 128 bytes. The sum leaves
  // no room for a comment block, as this art came with no comments.
  ASSERT_EQ(bin.size(), 4000u + 1 + 128);
  std::string record = bin.substr(bin.size() - 128);
  EXPECT_EQ(bin[4000], '\x1A');
  EXPECT_EQ(record.substr(0, 7), "SAUCE00");
  // This background has no record of its own, so the title is the file's name without its ending;
  // KEPT below keeps the title it came with.
  EXPECT_EQ(record.substr(7, 5), "SLIDE");
  EXPECT_EQ(record[94], art::sauce_binary_text);
  EXPECT_EQ(record[95], 40);
  EXPECT_EQ(u16_at(record, 96), 80);
  EXPECT_EQ(u16_at(record, 98), 25);
  // Masked, because other bits may be set in the same byte.
  EXPECT_EQ(record[105] & art::sauce_ice_colours, art::sauce_ice_colours);
  EXPECT_EQ(record.substr(106, 7), "IBM VGA");
  // Everything the art's record said, but bit 7: that is the text file's to say.
  art::Sauce kept = art::split_sauce(read_file(dir / "kept.xb")).sauce;
  EXPECT_EQ(kept.title, "Harbour");
  EXPECT_EQ(kept.author, "R\x94sti");
  EXPECT_EQ(kept.comments, imported.comments);
  EXPECT_EQ(kept.font, "IBM VGA50");
  // The record went in with the iCE bit set and comes out without it, as the text file's field 6
  // is 0. The spacing and aspect bits stay.
  EXPECT_EQ(kept.flags, nine_pixels_legacy);
  // The fields that describe the file itself are written anew for the format exported, whatever
  // the imported record said.
  EXPECT_EQ(kept.data_type, art::sauce_xbin);
  EXPECT_EQ(kept.tinfo[0], 80);
}

TEST(DeckText, CompilesASourceIntoATextFileTheShowReads) {
  TempDir dir;
  // The comment line is for the source only: the compiled file starts with the header. The rest is
  // UTF-8 with markup for colours.
  write_file(
      dir / "plain.txt",
      "// a note for the author\n5,40,3,5,31,0,0\n\\c{yellow}Caf\xC3\xA9 \xE2\x94\x80\\e[0m\n\n");
  write_file(dir / "body.txt", "first\nsecond\n\n");
  write_file(dir / "euro.txt",
             "// note\n5,40,3,5,31,0,0\nfine\nhello \xE2\x82\xAC"
             "uro\n");
  write_file(dir / "euro_body.txt",
             "hello \xE2\x82\xAC"
             "uro\n");
  // Five lines from row 22 reach row 26, which puts the page label on row 27, below the screen.
  // That is only a warning, so the file is still written and the status is 0.
  write_file(dir / "low.txt", "5,40,22,5,31,0,0\nline\n\n");
  write_file(dir / "arrow.txt", "5,40,3,5,31,0,0\nnext \xE2\x86\x92 here\n");
  write_file(dir / "escape_glyph.txt", "5,40,3,5,31,0,0\nback \xE2\x86\x90\n");
  write_file(dir / "raw_ctrl_z.txt", "5,40,3,5,31,0,0\nend\x1A here\n");
  // Code page 437 box drawing; its bytes C4 BF (a corner after a line) make
  // a valid UTF-8 pair, which is no reason to call the file UTF-8.
  write_file(dir / "box.txt",
             "5,40,3,5,31,0,0\n\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\n"
             "\xE2\x94\x80\xE2\x94\x90\n\n");
  write_file(dir / "noheader.txt", "just text\n");
  const DeckCase cases[] = {
      {"a source with its header", {"text", "DIR/plain.txt", "DIR/plain.DET"}, 0, "wrote ", ""},
      {"the header from the options",
       {"text", "DIR/body.txt", "DIR/body.DET", "--window", "3,5,5,40", "--colour", "white on blue",
        "--bright"},
       0,
       "window of 5 lines x 40 columns at row 3, column 5",
       ""},
      {"a colour by number",
       {"text", "DIR/body.txt", "DIR/number.DET", "--window", "2,1,4,70", "--colour", "78"},
       0,
       "",
       ""},
      {"a character the PC lacks",
       {"text", "DIR/euro.txt", "DIR/euro.DET"},
       1,
       "",
       "euro.txt: line 4: column 7: '\xE2\x82\xAC' has no code page 437 form"},
      {"counted in the source when the options give the header",
       {"text", "DIR/euro_body.txt", "DIR/euro.DET", "--window", "3,5,5,40"},
       1,
       "",
       "line 1: column 7"},
      {"what check would say is shown",
       {"text", "DIR/low.txt", "DIR/low.DET"},
       0,
       "",
       "low.DET:1: warning: the page label falls below row 25"},
      {"no header",
       {"text", "DIR/noheader.txt", "DIR/no.DET"},
       1,
       "",
       "its first line is not a header"},
      {"a window that is no numbers",
       {"text", "DIR/body.txt", "DIR/x.DET", "--window", "3,5,5"},
       2,
       "",
       "--window 3,5,5: give TOP,LEFT,LINES,WIDTH"},
      {"an unknown colour",
       {"text", "DIR/body.txt", "DIR/x.DET", "--window", "3,5,5,40", "--colour", "mauve"},
       2,
       "",
       "--colour mauve"},
      {"a glyph that is Ctrl-Z",
       {"text", "DIR/arrow.txt", "DIR/arrow.DET"},
       1,
       "",
       "line 2: column 6: '\xE2\x86\x92' is byte 1A in code page 437, Ctrl-Z, which ends a text "
       "file: the show reads nothing after it; write '\xE2\x96\xBA' instead"},
      {"a glyph that is ESC",
       {"text", "DIR/escape_glyph.txt", "DIR/escape_glyph.DET"},
       1,
       "",
       "is byte 1B in code page 437, ESC, which starts a colour escape; write '\xE2\x97\x84'"},
      // A Ctrl-Z byte in the source would end the text file where it stands.
      {"a raw Ctrl-Z",
       {"text", "DIR/raw_ctrl_z.txt", "DIR/raw.DET"},
       1,
       "",
       "line 2: column 4: holds the control byte itself, which is byte 1A in code page 437, "
       "Ctrl-Z, which ends a text file"},
      {"box drawing is not taken for UTF-8",
       {"text", "DIR/box.txt", "DIR/box.DET"},
       0,
       "wrote ",
       ""},
      {"help", {"text", "--help"}, 0, "--bright", ""},
  };
  for (const DeckCase& c : cases) expect_deck_run(dir, c);
  // The yellow markup becomes an escape of reset, bold and 33, the accented letter becomes byte 82
  // and the line-drawing character C4. Line feeds turn into CR LF, and a Ctrl-Z is added to end
  // the file.
  EXPECT_EQ(read_file(dir / "plain.DET"),
            "5,40,3,5,31,0,0\r\n\x1B[0;1;33mCaf\x82 \xC4\x1B[0m\r\n\r\n\x1A");
  // The options build the header: white on blue is 15 + 1 * 16 = 31, and --bright sets field 6 to
  // 1.
  EXPECT_EQ(read_file(dir / "body.DET"), "5,40,3,5,31,1,0\r\nfirst\r\nsecond\r\n\r\n\x1A");
  // --window gives the place before the size and the header has them the other way round, so
  // 2,1,4,70 becomes 4,70,2,1. The colour given as a number follows unchanged.
  EXPECT_EQ(read_file(dir / "number.DET").substr(0, 15), "4,70,2,1,78,0,0");
  // Two of the failing runs named this output, so neither of them may have left any text in it.
  EXPECT_TRUE(read_file(dir / "euro.DET").empty());  // nothing written
  EXPECT_TRUE(read_file(dir / "raw.DET").empty());
  EXPECT_EQ(read_file(dir / "box.DET"), "5,40,3,5,31,0,0\r\n\xDA\xC4\xBF\r\n\xC4\xBF\r\n\r\n\x1A");
  // A second run over the file just written must print no errors or warnings at all, so the bytes
  // C4 BF raise no doubt about the file's encoding.
  EXPECT_EQ(run_deck(dir, {"text", dir / "box.txt", dir / "box.DET"}).err, "");
}

TEST(DeckText, ImportedArtAndCompiledTextMakeASlideCheckPasses) {
  TempDir dir;
  // No code here asks for blinking and no cell needs a bright background, so the meaning of bit 7
  // comes from the record's flag alone. That is enough for the import to set field 6.
  write_file(dir / "harbour.ans",
             sauced("\x1B[0;1;36;44m\xDB\xDB\xB2\xB1\xB0", art::sauce_character, art::sauce_ansi,
                    80, art::sauce_ice_colours));
  // The source has no header line, so the text step below has to give the window itself.
  write_file(dir / "harbour.txt", "Ships \\c{lightred on blue}in\\c{reset} the harbour\n\n");
  // The order matters: import changes field 6 in HARBOUR.DET, which the text step must have
  // written by then, and check needs both files of the slide in their final state.
  const DeckCase steps[] = {
      {"text",
       {"text", "DIR/harbour.txt", "DIR/HARBOUR.DET", "--window", "4,10,6,50"},
       0,
       "wrote",
       ""},
      {"import",
       {"import", "DIR/harbour.ans", "-o", "DIR/HARBOUR.DEB", "--det", "DIR/HARBOUR.DET"},
       0,
       "set to 1",
       ""},
      {"check", {"check", "DIR/HARBOUR.DEB"}, 0, "1 slide, 0 errors, 0 warnings", ""},
  };
  for (const DeckCase& c : steps) expect_deck_run(dir, c);
}

}  // namespace
}  // namespace korvel::test

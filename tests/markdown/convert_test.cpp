// The converter on small decks: where slides end, what characters become,
// how lines are wrapped and written, the title fonts and their absence.
#include "markdown/convert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "markdown/figlet.h"
#include "markdown/slide_lines.h"
#include "markdown/transliterate.h"

namespace korvel::test {
namespace {

using namespace korvel::markdown;

// A slide has one .DEB, with its .DET and any .NOTES beside it, so the .DEB files count the
// slides.
int slide_count(const Conversion& c) {
  int n = 0;
  for (const OutputFile& f : c.files) n += f.name.ends_with(".DEB");
  return n;
}

struct BreakCase {
  const char* name;
  const char* source;
  int slides;
  BreakStyle style;
};

// One style rules the whole deck: where end_slide appears, a --- under a line of text makes a
// title and ends nothing; with no such command a --- standing as a rule ends slides, and headings
// do so when there is neither. A title slide made from the front matter counts as a slide too.
TEST(MarkdownBreaks, SlidesEndWhereTheOtherPresentersEndThem) {
  const BreakCase cases[] = {
      {"presenterm's end_slide", "one\n<!-- end_slide -->\ntwo\n<!-- end_slide -->\n", 2,
       BreakStyle::end_slide},
      {"a setext title is no break", "Title\n---\ntext\n<!-- end_slide -->\nTwo\n---\nmore\n", 2,
       BreakStyle::end_slide},
      {"--- between slides", "# A\ntext\n\n---\n\n# B\ntext\n", 2, BreakStyle::thematic_break},
      {"--- under a list is a break", "- item\n---\nnext\n", 2, BreakStyle::thematic_break},
      {"--- under a blank line is a break", "para\n\n---\nnext\n", 2, BreakStyle::thematic_break},
      {"--- in a code block is code", "```\n---\n```\n", 1, BreakStyle::single},
      {"top-level headings", "# A\ntext\n## a1\nmore\n# B\ntext\n", 2, BreakStyle::headings},
      {"setext headings of level 2", "A\n---\ntext\n\nB\n---\ntext\n", 2, BreakStyle::headings},
      {"a title slide from the front matter", "---\ntitle: T\n---\n# A\ntext\n", 2,
       BreakStyle::headings},
      {"pandoc's title block", "% T\n% Me\n\n# A\ntext\n", 2, BreakStyle::headings},
      {"empty slides are not slides", "a\n\n---\n\n---\n\nb\n", 2, BreakStyle::thematic_break},
      {"skip_slide", "a\n<!-- end_slide -->\n<!-- skip_slide -->\nb\n<!-- end_slide -->\nc\n", 2,
       BreakStyle::end_slide},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    Conversion conversion;
    ASSERT_TRUE(convert_markdown(c.source, {}, conversion));
    EXPECT_EQ(slide_count(conversion), c.slides);
    EXPECT_EQ(conversion.style, c.style);
  }
}

TEST(MarkdownBreaks, PastNinetyNineSlidesTheNamesKeepTheDecksOrder) {
  std::string source;
  // 120 slides need three digits: with two for the early ones, 100S100 would sort before 10S10 and
  // come too soon.
  for (int i = 1; i <= 120; ++i) source += "# S" + std::to_string(i) + "\ntext\n";
  Conversion conversion;
  ASSERT_TRUE(convert_markdown(source, {}, conversion));
  EXPECT_EQ(conversion.files.front().name, "001S1.DEB");
  EXPECT_EQ(conversion.files.back().name, "120S120.DET");
  bool warned = false;
  for (const Warning& w : conversion.warnings)
    warned = warned || w.message.find("first 60") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST(MarkdownCharacters, WithoutAPcFormTheyAreWrittenAsTheNearestAndReportedOnce) {
  // The zero-width case breaks its literal after \x8B, since a b straight after it would be read
  // as another hex digit.
  const struct {
    const char* utf8;
    const char* cp437;
  } cases[] = {
      {"a \xE2\x86\x92 b", "a -> b"},  // →
      {"5 \xE2\x82\xAC", "5 EUR"},     // €
      {"\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x98s\xE2\x80\x99", "\"q\" 's'"},
      {"go \xF0\x9F\x9A\x80", "go :rocket:"},  // 🚀
      {"caf\xC3\xA9", "caf\x82"},              // é is the PC's own
      {"a\xE2\x80\x8B"
       "b",
       "ab"},                  // zero-width space
      {"\xE2\x80\x94", "--"},  // —
      {"x\tx", "x x"},
  };
  for (const auto& c : cases) {
    // A Transliterator remembers what it has reported, so each case gets its own.
    Transliterator t;
    EXPECT_EQ(to_cp437(c.utf8, 1, t), c.cp437) << c.utf8;
  }
  // The letter under an accent comes from Debian's unicode-data.
  if (std::ifstream("/usr/share/unicode/UnicodeData.txt")) {
    // U+0161 has no place in the PC's character set, so this rests on the package's table and is
    // left out where that is not installed.
    Transliterator t;
    EXPECT_EQ(to_cp437("\xC5\xA1koda", 1, t), "skoda");
  }
  std::vector<Warning> warnings;
  Transliterator t;
  t.warnings = &warnings;
  to_cp437("\xE2\x86\x92 \xE2\x86\x92", 3, t);
  to_cp437("\xE2\x86\x92", 9, t);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].line, 3);
  EXPECT_NE(warnings[0].message.find("'->'"), std::string::npos);
}

// The show reads 80 bytes of a line at most, escapes included: a paragraph
// of many colours is wrapped so that no line is cut, and no word is lost.
TEST(MarkdownLines, ColourfulParagraphsFitTheReadAndTheWindow) {
  std::string source = "# Colours\n\n";
  // The style changes with every word, so that escapes take up much of the 80 bytes a line may
  // have.
  for (int i = 0; i < 120; ++i) {
    source += i % 3 == 0   ? "**bold" + std::to_string(i) + "** "
              : i % 3 == 1 ? "*it" + std::to_string(i) + "* "
                           : "`c" + std::to_string(i) + "` ";
  }
  source += "\n";
  Conversion conversion;
  ASSERT_TRUE(convert_markdown(source, {}, conversion));
  const std::string& det = conversion.files[1].bytes;
  std::string shown;
  // The first line holds the slide's settings, not text, and is stepped over.
  std::size_t start = det.find('\n') + 1;
  while (start < det.size()) {
    std::size_t end = det.find('\n', start);
    std::string line = det.substr(start, end - start);
    EXPECT_LE(line.size(), 80u) << line;  // 79 bytes and the carriage return
    int cells = 0;
    for (std::size_t k = 0; k < line.size(); ++k) {
      if (line[k] == '\x1B') {
        // k is left on the m that ends the escape and the loop moves it on, so no byte of an
        // escape counts as a cell.
        k = line.find('m', k);
        continue;
      }
      if (line[k] != '\r') ++cells, shown += line[k];
    }
    // The end of a line stands for a space, so a word at the edge of a line still has one beside
    // it for the search below.
    shown += ' ';
    EXPECT_LE(cells, content_window().width);
    start = end + 1;
  }
  for (int i = 0; i < 120; ++i) {
    std::string word = (i % 3 == 0 ? "bold" : i % 3 == 1 ? "it" : "c") + std::to_string(i);
    // The spaces keep c11 from being found inside c110.
    EXPECT_NE(shown.find(" " + word + " "), std::string::npos) << word;
  }
}

TEST(MarkdownNotes, SpeakerNotesAndPlainCommentsGoToTheNotes) {
  Conversion conversion;
  ASSERT_TRUE(convert_markdown(
      "# A\ntext\n<!-- speaker_note: short one -->\n<!--\nspeaker_note: |\n  first\n  second\n-->\n"
      "<!-- a plain comment -->\n<!-- pause -->\n",
      {}, conversion));
  ASSERT_EQ(conversion.files.size(), 3u);
  EXPECT_EQ(conversion.files[2].name, "01A.NOTES");
  // The three notes keep the deck's order with a blank line between them; the block form keeps its
  // line break, and the pause command is left out.
  EXPECT_EQ(conversion.files[2].bytes, "short one\n\nfirst\nsecond\n\na plain comment\n");
}

// The title slide's fields are markdown as the other presenters read them:
// their words stand there, the marks of emphasis and code do not.
TEST(MarkdownTitleSlide, FieldsShowTheirWordsWithoutTheirMarks) {
  Conversion conversion;
  ASSERT_TRUE(
      convert_markdown("---\ntitle: \"My **first** _talk_\"\nsub_title: with `code`\nauthor: Me "
                       "&amp; you\n---\n# A\nx\n",
                       {}, conversion));
  ASSERT_GE(conversion.files.size(), 2u);
  // files[0] is the title slide's .DEB and files[1] its .DET; the slide A comes after them.
  const std::string& text = conversion.files[1].bytes;
  ASSERT_TRUE(conversion.files[1].name.ends_with(".DET"));
  for (const char* shown : {"My first talk", "with code", "Me & you"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  }
  for (const char* mark : {"**", "`", "_talk_", "&amp;"}) {
    EXPECT_EQ(text.find(mark), std::string::npos) << mark << " in\n" << text;
  }
}

// A tiny font of our own: every glyph two rows of its letter, with a blank
// column on each side to kern away.
std::string tiny_font() {
  // In the header $ is the hard blank, the first 2 the height, and the last 1 the count of comment
  // lines. One @ ends a row and two end the glyph.
  std::string font = "flf2a$ 2 2 4 0 1\ncomment\n";
  for (int c = 32; c <= 126; ++c) {
    // The space is drawn with a hard blank, which kerning does not take away; with plain blanks
    // the words would run together.
    std::string glyph = c == ' ' ? "$" : std::string(1, static_cast<char>(c));
    font += " " + glyph + " @\n " + glyph + " @@\n";
  }
  return font;
}

TEST(MarkdownFiglet, GlyphsAreReadAndMovedTogetherUntilTheyTouch) {
  FigletFont font;
  std::string error;
  ASSERT_TRUE(parse_figlet(tiny_font(), font, error)) << error;
  EXPECT_EQ(font.height, 2);
  std::vector<std::string> rows = set_in_figlet(font, U"AB C");
  ASSERT_EQ(rows.size(), 2u);
  // Each glyph is three columns wide; the blanks between neighbours close up, the outer two stay,
  // and the hard blank comes out as a space: six columns in all.
  EXPECT_EQ(rows[0], " AB C ");
  EXPECT_TRUE(set_in_figlet(font, U"\u00e9").empty());  // no glyph: no title in this font
  EXPECT_FALSE(parse_figlet("not a font\n", font, error));
  // A good header with just one glyph after it: the parser must say that the font stops too soon.
  EXPECT_FALSE(parse_figlet("flf2a$ 2 2 4 0 0\n a@\n a@@\n", font, error));
  EXPECT_NE(error.find("ends before"), std::string::npos) << error;
}

TEST(MarkdownFiglet, WithoutTheFontPackagesTitlesArePlainWithOneWarning) {
  ::setenv("KORVEL_FIGLET_DIR", "/nonexistent-figlet-fonts", 1);
  // The variable names a folder that does not exist, and is unset after the conversion so that
  // later tests look for the fonts as usual.
  Conversion conversion;
  ASSERT_TRUE(convert_markdown("# First\ntext\n\n---\n\n# Second\ntext\n", {}, conversion));
  ::unsetenv("KORVEL_FIGLET_DIR");
  int font_warnings = 0;
  for (const Warning& w : conversion.warnings)
    font_warnings += w.message.find("FIGlet font") != std::string::npos;
  EXPECT_EQ(font_warnings, 1);
  // The title stands in plain letters, spaced out, in the band at the top.
  const std::string& deb = conversion.files[0].bytes;
  std::string screen_text;
  // Past the 7-byte header the cells are pairs, so every second byte is a character.
  for (std::size_t k = 7; k < deb.size(); k += 2) screen_text += deb[k];
  EXPECT_NE(screen_text.find("F i r s t"), std::string::npos);
}

}  // namespace
}  // namespace korvel::test

namespace korvel::test {
namespace {

using namespace korvel::markdown;

// The text file's characters without escapes.
std::string shown(const std::string& det) {
  std::string out;
  for (std::size_t k = 0; k < det.size(); ++k) {
    if (det[k] == '\x1B') {
      k = det.find('m', k);
      continue;
    }
    out += det[k];
  }
  return out;
}

// Gives the first file whose name ends so, or null. The pointer is into the conversion, so it is
// good until another deck is converted into it.
const OutputFile* file_ending(const Conversion& c, const char* ending) {
  for (const OutputFile& f : c.files) {
    if (f.name.ends_with(ending)) return &f;
  }
  return nullptr;
}

TEST(MarkdownOptions, ThemesLineNumbersLinksAndMarpBackgrounds) {
  const char* link = "# A\nsee [docs](https://x.org/d)\n";
  Conversion c;
  ASSERT_TRUE(convert_markdown(link, {}, c));
  EXPECT_NE(shown(file_ending(c, ".DET")->bytes).find("docs <https://x.org/d>"), std::string::npos);
  EXPECT_EQ(file_ending(c, ".NOTES"), nullptr);

  ConvertOptions notes;
  notes.layout.links_in_notes = true;
  // The same Conversion is filled again and file_ending takes the first match, so this also needs
  // the files of the deck before to be gone.
  ASSERT_TRUE(convert_markdown(link, notes, c));
  EXPECT_EQ(shown(file_ending(c, ".DET")->bytes).find("https"), std::string::npos);
  ASSERT_NE(file_ending(c, ".NOTES"), nullptr);
  EXPECT_EQ(file_ending(c, ".NOTES")->bytes, "https://x.org/d\n");

  ConvertOptions numbered;
  numbered.layout.line_numbers = true;
  ASSERT_TRUE(convert_markdown("# A\n```\nfirst\nsecond\n```\n", numbered, c));
  std::string text = shown(file_ending(c, ".DET")->bytes);
  EXPECT_NE(text.find("1  first"), std::string::npos) << text;
  EXPECT_NE(text.find("2  second"), std::string::npos) << text;

  ConvertOptions paper;
  paper.theme = find_theme("PAPER");
  ASSERT_NE(paper.theme, nullptr);
  ASSERT_TRUE(convert_markdown("# A\ntext\n", paper, c));
  // The first line of the .DET holds the slide's settings, and the theme shows in its numbers.
  EXPECT_TRUE(file_ending(c, ".DET")->bytes.starts_with("14,70,8,6,112,1,0\r\n"));

  // HTML: the tags go, the words stay, <br> breaks the line; reported once.
  ASSERT_TRUE(convert_markdown(
      "# H\n\n<div align=\"center\">\n<b>Kept</b> words<br>next\n</div>\n\nan <i>inline</i> tag\n",
      {}, c));
  text = shown(file_ending(c, ".DET")->bytes);
  EXPECT_NE(text.find("Kept words\r\nnext"), std::string::npos) << text;
  EXPECT_NE(text.find("an inline tag"), std::string::npos) << text;
  // The deck has a block of HTML and an inline tag, yet one warning must stand for them all.
  int html_warnings = 0;
  for (const Warning& w : c.warnings) html_warnings += w.message.find("HTML") != std::string::npos;
  EXPECT_EQ(html_warnings, 1);

  ASSERT_TRUE(convert_markdown("# P\n![bg right](p.png)\ntext\n", {}, c));
  ASSERT_EQ(c.pictures.size(), 1u);
  EXPECT_EQ(c.pictures[0].name, "p.png");
  // A bg picture is handed over in pictures and leaves no mark among the words.
  EXPECT_EQ(shown(file_ending(c, ".DET")->bytes).find("[picture"), std::string::npos);
}

}  // namespace
}  // namespace korvel::test

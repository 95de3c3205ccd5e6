/*
 * Checks the HTML export by searching the finished page as text: the Base64 the font is embedded
 * with, then a page of two screens that differ in blink mode. Selected cells are set by hand, and
 * their markup is compared exactly.
 */
#include "export/html_page.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Inputs of one to four bytes cover each kind of = padding. FF 00 FE splits into 63, 48, 3 and 62,
// which also reaches the last two characters of the alphabet, / and +.
TEST(Base64, EncodesEveryLengthAndByte) {
  struct Case {
    std::string in, out;
  } cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
               {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xFF\x00\xFE", 3), "/wD+"}};
  for (const Case& c : cases) EXPECT_EQ(base64(c.in), c.out) << c.in;
}

TEST(HtmlPage, EveryCellIsOneBoxWithItsGlyphAsText) {
  NamedScreen first{"01-INTRO", {}}, second{"02-<b>&", {}};
  first.screen.cells[0] = '<';
  first.screen.cells[1] = 0x1F;
  first.screen.cells[2] = '&';
  first.screen.cells[3] = 0x07;
  first.screen.cells[4] = 0xC9;  // a double corner
  first.screen.cells[5] = 0x8E;  // blinking yellow on black
  second.screen.blink_mode = 0;
  second.screen.cells[1] = 0x9E;  // bright blue background, no blinking
  second.screen.cells[0] = 'x';
  const std::string page = html_page("Talk <1>", {first, second}, "font");
  // Two screens of 80 x 25 cells make 4000 boxes.
  EXPECT_EQ(count(page, "<i class="), 4000u);
  EXPECT_EQ(count(page, "<section class=\"s\""), 2u);
  // The class holds the attribute's digits with the foreground first: 0x1F becomes cf1.
  EXPECT_NE(page.find("<i class=\"cf1\">&lt;</i><i class=\"c70\">&amp;</i>"), std::string::npos);
  // With blinking on, bit 7 of 0x8E adds k and leaves background 0. With it off, 0x9E keeps
  // background 9 and gets no k.
  EXPECT_NE(page.find("<i class=\"ce0 k\">\u2554</i>"), std::string::npos);
  EXPECT_NE(page.find("<i class=\"ce9\">x</i>"), std::string::npos);
  EXPECT_EQ(count(page, " k\">"), 1u);
  EXPECT_NE(page.find("<title>Talk &lt;1></title>"), std::string::npos);
  // Markup characters are dropped from this title, not escaped.
  EXPECT_NE(page.find("title=\"02-b\""), std::string::npos);
  EXPECT_NE(page.find("base64,Zm9udA=="), std::string::npos);
  EXPECT_NE(page.find("CC BY-SA 4.0"), std::string::npos);
  // Nothing between the cells of a row: any text there would widen it.
  for (std::size_t at = page.find("</i>"); at != std::string::npos; at = page.find("</i>", at + 4))
    EXPECT_EQ(page.substr(at + 4, 1), "<") << "text after a cell at " << at;
}

}  // namespace
}  // namespace korvel::test

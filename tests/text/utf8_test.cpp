#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "text/shown_safely.h"

namespace korvel::test {
namespace {

TEST(Utf8, DecodesStrictly) {
  struct Case {
    std::string bytes;
    bool valid;
    char32_t code;
    std::size_t length;  // what one replacement stands for when not valid
  };
  const Case cases[] = {
      {"A", true, 'A', 1},
      {"\xC3\xA9!", true, 0xE9, 2},
      {"\xE2\x94\x80", true, 0x2500, 3},
      {"\xF0\x9F\x98\x80", true, 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", true, 0x10FFFF, 4},  // the last code point
      {"\xED\x9F\xBF", true, 0xD7FF, 3},        // just below the surrogates
      {"\xC2\x80", true, 0x80, 2},              // C1 controls are UTF-8 (shown as bytes)
      {"\xC0\x8A", false, 0, 1},                // an overlong line feed: C0 begins nothing
      {"\xC1\xBF", false, 0, 1},
      {"\xE0\x80\xAF", false, 0, 3},      // overlong, three bytes
      {"\xF0\x8F\xBF\xBF", false, 0, 4},  // overlong, four bytes
      {"\xED\xA0\x80", false, 0, 3},      // a surrogate
      {"\xF4\x90\x80\x80", false, 0, 4},  // past U+10FFFF
      {"\xF5\x80\x80\x80", false, 0, 1},
      {"\xFF", false, 0, 1},
      {"\x80", false, 0, 1},       // a continuation byte alone
      {"\xE2\x82", false, 0, 2},   // cut short by the end
      {"\xE2\x82x", false, 0, 2},  // cut short by a letter
      {"\xE2x\x82", false, 0, 1},
  };
  for (const Case& c : cases) {
    const Utf8Char got = decode_utf8(c.bytes);
    EXPECT_EQ(got.valid, c.valid) << testing::PrintToString(c.bytes);
    EXPECT_EQ(got.length, c.length) << testing::PrintToString(c.bytes);
    if (c.valid) {
      EXPECT_EQ(got.code, c.code) << testing::PrintToString(c.bytes);
    }
  }
  EXPECT_EQ(decode_utf8("").length, 0u);
}

TEST(Utf8, EncodesWhatItDecodes) {
  for (char32_t code : {0x00u, 0x41u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFDu,
                        0xFFFFu, 0x10000u, 0x10FFFFu}) {
    std::string bytes;
    append_utf8(bytes, code);
    const Utf8Char back = decode_utf8(bytes);
    EXPECT_TRUE(back.valid) << static_cast<unsigned>(code);
    EXPECT_EQ(back.code, code);
    EXPECT_EQ(back.length, bytes.size());
  }
  std::string euro;
  append_utf8(euro, 0x20AC);
  EXPECT_EQ(euro, "\xE2\x82\xAC");
}

TEST(ShownSafely, NoControlByteReachesTheTerminal) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"a\x1B]0;title\x07z", "a\\e]0;title\\x07z"},
      {"tab\there\nline", "tab\\x09here\\x0Aline"},
      {"del\x7F", "del\\x7F"},
      {std::string("nul\0!", 5), "nul\\x00!"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\xC2\x9B"
       "2J",
       "\\xC2\\x9B2J"},  // C1 CSI in UTF-8
      {"\x9B"
       "2J\xFF",
       "\\x9B2J\\xFF"},
      {"\xC0\x8A", "\\xC0\\x8A"},           // an overlong line feed
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(shown_safely(c.bytes), c.shown);
  EXPECT_EQ(shown_safely(std::string(500, 'x'), 10), std::string(10, 'x') + "...");
  // Cut at a character, never inside one.
  EXPECT_EQ(shown_safely("ab\xC3\xA9", 3), "ab...");
  EXPECT_EQ(shown_safely("ab\x1B", 3), "ab...");
}

}  // namespace
}  // namespace korvel::test

/*
 * Checks the byte-to-character table of the PC screen in both directions: bytes 1 to 255 each give
 * a distinct glyph that is no control character, and each code point leads back to its byte.
 */
#include "screen/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace korvel::test {
namespace {

TEST(Cp437, EveryByteHasItsOwnPrintableGlyph) {
  std::set<std::string> seen;
  // Byte 0 stays out: it shows as a space, as 0x20 does, and would fail the uniqueness check.
  for (int b = 1; b < 256; ++b) {
    char32_t c = cp437_code_point(static_cast<std::uint8_t>(b));
    EXPECT_FALSE(c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) << "byte " << b;
    EXPECT_TRUE(seen.insert(cp437_utf8(static_cast<std::uint8_t>(b))).second) << "byte " << b;
  }
  EXPECT_STREQ(cp437_utf8(0x00), " ");
  EXPECT_STREQ(cp437_utf8(0x18), "\u2191");
  EXPECT_STREQ(cp437_utf8(0xC9), "\u2554");
}

TEST(Cp437, UnicodeMapsBackToTheByte) {
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(cp437_from_unicode(cp437_code_point(static_cast<std::uint8_t>(b))), b);
  }
  EXPECT_EQ(cp437_from_unicode(U'\u03B2'), 0xE1);  // beta written for sharp s
  EXPECT_EQ(cp437_from_unicode(U'\u20AC'), -1);
  EXPECT_EQ(cp437_from_unicode(U'\U0001F600'), -1);
}

}  // namespace
}  // namespace korvel::test

/*
 * Checks the CP437 table in both directions and the choice of colour depth. The table loops start
 * at byte 1, because byte 0 is drawn as a blank, just like 0x20, and so has no glyph of its own.
 */
#include "platform/terminal/codec/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/terminal/codec/palette.h"

namespace korvel {
namespace {

TEST(Cp437, EveryByteHasItsOwnPrintableGlyph) {
  std::set<std::string> seen;
  for (int b = 1; b < 256; ++b) {
    char32_t c = cp437_code_point(static_cast<std::uint8_t>(b));
    // Code points in these ranges are control characters, which a terminal would act on instead of
    // drawing.
    EXPECT_FALSE(c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) << "byte " << b;
    // insert reports false when an earlier byte already had this glyph.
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

TEST(ColourDepth, RequestWinsElseTheEnvironmentDecides) {
  // Any request but automatic wins. Otherwise colorterm is tried before term: "yes" names no
  // depth, so "xterm-256color" decides and gives palette256.
  struct Case {
    ColorDepth requested;
    const char* colorterm;
    const char* term;
    ColorDepth expected;
  } cases[] = {
      {ColorDepth::automatic, "truecolor", "xterm", ColorDepth::truecolor},
      {ColorDepth::automatic, "24bit", nullptr, ColorDepth::truecolor},
      {ColorDepth::automatic, "yes", "xterm-256color", ColorDepth::palette256},
      {ColorDepth::automatic, nullptr, "screen-256color", ColorDepth::palette256},
      {ColorDepth::automatic, nullptr, "linux", ColorDepth::basic16},
      {ColorDepth::automatic, nullptr, nullptr, ColorDepth::basic16},
      {ColorDepth::basic16, "truecolor", "xterm-256color", ColorDepth::basic16},
      {ColorDepth::truecolor, nullptr, "linux", ColorDepth::truecolor},
  };
  for (const Case& c : cases) {
    // Null values are printed as a dash, since a null char pointer must not be streamed.
    EXPECT_EQ(choose_color_depth(c.requested, c.colorterm, c.term), c.expected)
        << (c.colorterm ? c.colorterm : "-") << " " << (c.term ? c.term : "-");
  }
}

}  // namespace
}  // namespace korvel

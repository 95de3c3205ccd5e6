// The PC's glyphs on a terminal that takes no byte above 0x7F: line drawing
// through the terminal's alternate character set, the nearest ASCII for the
// rest.
#pragma once

#include <cstdint>
#include <string>

#include "platform/color_depth.h"

namespace korvel {

// What the terminal offers for the alternate character set, from terminfo:
// smacs, rmacs and the pairs of acsc.
struct GlyphCaps {
  bool ascii = false;   // false: every glyph as UTF-8
  std::string acs_on;   // empty: no alternate set, ASCII stand-ins only
  std::string acs_off;  // sent before any plain glyph after acs_on
  // For each VT100 line-drawing character ('q' horizontal line, 'l' upper
  // left corner...), the byte that draws it in the alternate set; 0: none.
  char acs[128] = {};
};

// The caps of a terminal that has the alternate set as terminfo describes
// it: acsc pairs a VT100 name with the terminal's byte.
GlyphCaps ascii_glyph_caps(const char* acs_on, const char* acs_off, const char* acsc);

struct AsciiGlyph {
  char byte = ' ';         // always 0x20..0x7E
  bool alternate = false;  // drawn in the alternate set
};

AsciiGlyph ascii_glyph(std::uint8_t character, const GlyphCaps& caps);

// The charset to draw in: an explicit request wins; otherwise UTF-8 when the
// locale's codeset (nl_langinfo(CODESET)) is UTF-8, else ASCII. codeset may
// be null.
Charset choose_charset(Charset requested, const char* codeset);

}  // namespace korvel

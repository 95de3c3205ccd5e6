// The glyphs of the PC character set (code page 437) as Unicode.
#pragma once

#include <cstdint>

namespace korvel {

// The UTF-8 of the glyph the PC shows for a character byte. Every byte has a
// visible glyph (0x00 shows as a blank), so no byte ever comes out as a
// terminal control character.
const char* cp437_utf8(std::uint8_t byte);

// The glyph's code point, for the same bytes.
char32_t cp437_code_point(std::uint8_t byte);

// The character byte for a Unicode character, or -1 when the PC has none.
// Code points below 0x80 are their own byte.
int cp437_from_unicode(char32_t code_point);

}  // namespace korvel

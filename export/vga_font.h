// The PC's character glyphs as bitmaps, rasterised once from an installed
// VGA font file, so every export draws what the HTML page's font shows.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

inline constexpr int glyph_width = 8;
inline constexpr int glyph_height = 16;
inline constexpr const char* default_vga_font = "/usr/share/fonts/pc/Px_IBM_VGA8.ttf";

// Row bitmaps of the 256 character bytes: bit 7 is the leftmost pixel.
struct GlyphSet {
  std::uint8_t rows[256][glyph_height] = {};
};

// Renders every code page 437 glyph of the font file at 16 pixels,
// monochrome. False with a message when the file is not a font that draws
// them into 8 x 16 cells.
bool load_glyphs(const std::string& font_path, GlyphSet& glyphs, std::string& error);

}  // namespace korvel

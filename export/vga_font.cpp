/*
 * Rasterises a font through FreeType into one byte per glyph row. load_glyphs fixes the pixel size
 * before it reads the ascender, since the metrics follow the size. For each character render_glyph
 * has FreeType draw into the face's one glyph slot, and place_bitmap copies the result out before
 * the next load overwrites it. The first failure ends the load, with the glyphs copied so far left
 * in the set.
 */
#include "export/vga_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "screen/cp437.h"

namespace korvel {

namespace {

struct FontLibrary {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face belongs to the library, so it goes first; the null checks cover a load that stopped
  // halfway.
  ~FontLibrary() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

// Copies one rendered monochrome bitmap into the cell, its baseline on the
// font's ascender line; pixels outside the cell are dropped.
void place_bitmap(const FT_GlyphSlot slot, int ascender, std::uint8_t* rows) {
  const FT_Bitmap& bitmap = slot->bitmap;
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    // bitmap_top counts upwards from the baseline: with ascender 12 and bitmap_top 9 the bitmap
    // starts at row 3.
    const int row = ascender - slot->bitmap_top + static_cast<int>(y);
    if (row < 0 || row >= glyph_height) continue;
    const unsigned char* line = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
    for (unsigned x = 0; x < bitmap.width; ++x) {
      const int column = slot->bitmap_left + static_cast<int>(x);
      if (column < 0 || column >= glyph_width) continue;
      if (line[x / 8] & (0x80 >> (x % 8))) rows[row] |= static_cast<std::uint8_t>(0x80 >> column);
    }
  }
}

bool render_glyph(FT_Face face, int byte, int ascender, GlyphSet& glyphs, std::string& error) {
  const char32_t code_point = cp437_code_point(static_cast<std::uint8_t>(byte));
  const FT_UInt index = FT_Get_Char_Index(face, code_point);
  // Index 0 is the font's missing-glyph shape, which would otherwise be drawn as if it were the
  // character.
  if (index == 0) {
    error = "the font has no glyph for character " + std::to_string(byte);
    return false;
  }
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0 ||
      face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
    error = "the font cannot draw character " + std::to_string(byte) + " in monochrome";
    return false;
  }
  place_bitmap(face->glyph, ascender, glyphs.rows[byte]);
  return true;
}

}  // namespace

bool load_glyphs(const std::string& font_path, GlyphSet& glyphs, std::string& error) {
  glyphs = GlyphSet{};
  FontLibrary font;
  if (FT_Init_FreeType(&font.library) != 0 ||
      FT_New_Face(font.library, font_path.c_str(), 0, &font.face) != 0) {
    error = font_path + ": not a font file that can be read";
    return false;
  }
  if (FT_Set_Pixel_Sizes(font.face, 0, glyph_height) != 0) {
    error = font_path + ": cannot be drawn at 16 pixels";
    return false;
  }
  // FreeType gives these metrics in 64ths of a pixel, so 768 becomes 12.
  const int ascender = static_cast<int>(font.face->size->metrics.ascender >> 6);
  // Byte 0 shows as a blank, like the space.
  for (int byte = 1; byte < 256; ++byte) {
    if (byte == ' ') continue;
    if (!render_glyph(font.face, byte, ascender, glyphs, error)) {
      error = font_path + ": " + error;
      return false;
    }
  }
  return true;
}

}  // namespace korvel

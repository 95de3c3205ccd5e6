/*
 * Turns the bytes of a picture into the cells of a slide background. The bytes are decoded against
 * the fixed screen size, the VGA glyphs are fetched, and the picture is matched to cells with
 * those glyph rows. The file variant reads the bytes and passes its path on as the name used in
 * messages.
 */
#include "deck/picture_background.h"

#include "deck/file_io.h"
#include "export/vga_font.h"
#include "text/shown_safely.h"

namespace korvel::deck {
namespace {

// The font is read once a run.
const GlyphSet* vga_glyphs(std::string& error) {
  static GlyphSet glyphs;
  static std::string load_error;
  // Run by the first call only, so a failed load is remembered as well: later calls give the same
  // message without trying the font again.
  static const bool loaded = load_glyphs(default_vga_font, glyphs, load_error);
  if (!loaded) {
    error = "the VGA font that judges the cells cannot be read (install fonts-pc): " + load_error;
    return nullptr;
  }
  return &glyphs;
}

}  // namespace

bool is_picture(std::string_view bytes) {
  return images::picture_format(bytes) != images::PictureFormat::unknown;
}

bool picture_background(std::string_view bytes, const std::string& name,
                        const art::PictureOptions& options, PictureBackground& out,
                        std::string& error) {
  images::DecodedPicture decoded;
  if (!images::decode_picture(bytes, art::picture_screen_width, art::picture_screen_height, decoded,
                              error)) {
    error = shown_safely(name) + ": " + error;
    return false;
  }
  // Fetched after decoding, so an unreadable picture is reported before an unreadable font; `out`
  // stays untouched until both steps have worked.
  const GlyphSet* glyphs = vga_glyphs(error);
  if (glyphs == nullptr) return false;
  out.format = decoded.format;
  out.width = decoded.file_width, out.height = decoded.file_height;
  out.had_alpha = decoded.had_alpha, out.grey = decoded.grey;
  out.cells = art::picture_to_screen(decoded.picture, options, glyphs->rows);
  return true;
}

bool picture_background_file(const std::string& path, const art::PictureOptions& options,
                             PictureBackground& out, std::string& error) {
  std::string bytes;
  if (!read_whole_file(path, bytes, error)) {
    error = shown_safely(path) + ": " + error;
    return false;
  }
  return picture_background(bytes, path, options, out, error);
}

}  // namespace korvel::deck

/*
 * Draws an XBin body onto the canvas: the header gives size and flags, the palette and font are
 * stepped over, and the cells, expanded first if compressed, go to put_pairs. A bad header or
 * width, or an end inside the palette or font, sets image.error before anything is drawn. Cells
 * that run short only warn, and those already read are still drawn.
 */
#include <string>

#include "art/readers.h"
#include "art/xbin.h"

namespace korvel::art {
namespace {

// Expands the runs into pairs; false when the data ends inside a run.
bool decompress(std::string_view data, std::size_t cells, std::string& pairs) {
  std::size_t at = 0;
  while (pairs.size() < 2 * cells && at < data.size()) {
    auto counter = static_cast<std::uint8_t>(data[at++]);
    std::size_t length = (counter & 0x3F) + 1;
    std::uint8_t type = counter & 0xC0;
    // Bytes the run takes after its counter. Counter 0x42 means one character and three
    // attributes: length 3, need 4, giving 6 bytes of pairs.
    std::size_t need = type == xbin_pairs ? 2 * length : type == xbin_same_cell ? 2 : 1 + length;
    // Checked before copying, so the indexing below stays inside data; pairs from earlier runs are
    // kept.
    if (at + need > data.size()) return false;
    for (std::size_t i = 0; i < length; ++i) {
      if (type == xbin_pairs) pairs.append(data.substr(at + 2 * i, 2));
      if (type == xbin_same_character) pairs += data[at], pairs += data[at + 1 + i];
      if (type == xbin_same_attribute) pairs += data[at + 1 + i], pairs += data[at];
      if (type == xbin_same_cell) pairs.append(data.substr(at, 2));
    }
    at += need;
  }
  // Also reached when data ends between runs or the last run overshoots cells, so the caller
  // checks the size and cuts the excess.
  return true;
}

void note_extras(ArtImage& image, std::uint8_t flags) {
  if (flags & xbin_palette)
    warn(image, "it has its own palette: the slide shows the VGA colours instead");
  if (flags & xbin_font) warn(image, "it has its own font: the slide shows the VGA font instead");
  if (flags & xbin_512_characters)
    warn(image, "it uses 512 characters: attribute bit 3 picks its second font, not shown here");
}

}  // namespace

void read_xbin(std::string_view body, ArtImage& image) {
  if (body.size() < xbin_header_size || !body.starts_with("XBIN\x1A")) {
    image.error = "it does not start with the XBin header";
    return;
  }
  unsigned width = u16_le(body, 5), height = u16_le(body, 7);
  unsigned font_height = static_cast<std::uint8_t>(body[9]);
  auto flags = static_cast<std::uint8_t>(body[10]);
  if (font_height == 0) font_height = 16;
  if (width == 0 || width > static_cast<unsigned>(max_width)) {
    image.error = "its width of " + std::to_string(width) + " columns is outside 1.." +
                  std::to_string(max_width);
    return;
  }
  image.canvas.width = static_cast<int>(width);
  image.ice = flags & xbin_non_blink;
  note_extras(image, flags);
  // With a palette and a 16-row font of 256 characters, the cells start at 11 + 48 + 4096 = 4155.
  std::size_t skip =
      xbin_header_size + (flags & xbin_palette ? 48 : 0) +
      (flags & xbin_font ? font_height * 256 * (flags & xbin_512_characters ? 2 : 1) : 0);
  if (skip > body.size()) {
    image.error = "it ends inside its palette or font";
    return;
  }
  std::string_view data = body.substr(skip);
  std::size_t cells = std::min<std::size_t>(std::size_t{width} * height, max_cells);
  std::string pairs;
  if (!(flags & xbin_compressed)) {
    pairs = data.substr(0, 2 * cells);
  } else if (!decompress(data, cells, pairs)) {
    warn(image, "its compressed cells end early");
  }
  if (pairs.size() < 2 * cells) warn(image, "it holds fewer cells than its size says");
  grow_to(image.canvas, static_cast<int>(std::min<std::size_t>(height, max_height(image.canvas))));
  put_pairs(image, pairs.substr(0, 2 * cells), 0);
}

}  // namespace korvel::art

/*
 * Turns files of character and attribute byte pairs into canvas cells. The ADF and IDF readers
 * check the file first, then fix the canvas width and pass the pairs on to put_pairs, which grows
 * the canvas and stores them. read_bin relies on the width already set by its caller. A refused
 * file leaves a message in image.error and draws nothing, while a picture that is too tall is cut
 * with a warning.
 */
#include <algorithm>

#include "art/readers.h"

namespace korvel::art {
namespace {

constexpr std::size_t adf_header = 1 + 192 + 4096;
constexpr std::size_t idf_header = 12;
constexpr std::size_t idf_trailer = 4096 + 48;

// A width of 0 is how read_idf reports a bad column range; on error the canvas keeps its old
// width.
void set_width(ArtImage& image, unsigned width) {
  if (width == 0 || width > static_cast<unsigned>(max_width)) {
    image.error = "its width of " + std::to_string(width) + " columns is outside 1.." +
                  std::to_string(max_width);
    return;
  }
  image.canvas.width = static_cast<int>(width);
}

// A run takes six bytes: the marker, a little-endian count and the pair to repeat. A count of 0
// draws nothing but still moves past the run.
void idf_run(ArtImage& image, std::string_view data, std::size_t& at, std::size_t& cell) {
  std::size_t count = u16_le(data, at + 2);
  std::string pair(data.substr(at + 4, 2));
  at += 6;
  std::size_t limit = static_cast<std::size_t>(max_cells);
  for (std::size_t i = 0; i < count && cell < limit; ++i) put_pairs(image, pair, cell++);
}

}  // namespace

// The caller must make sure that at + 1 lies inside the bytes.
unsigned u16_le(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

void put_pairs(ArtImage& image, std::string_view pairs, std::size_t first_cell) {
  Canvas& canvas = image.canvas;
  std::size_t cells = pairs.size() / 2;
  // Rounds up: one pair at cell 80 of an 80-column canvas needs (80 + 1 + 79) / 80 = 2 rows.
  std::size_t rows = (first_cell + cells + canvas.width - 1) / canvas.width;
  if (rows > static_cast<std::size_t>(max_height(canvas))) {
    warn(image, "the art is taller than " + std::to_string(max_height(canvas)) +
                    " rows: the rest is left out");
    rows = max_height(canvas);
  }
  grow_to(canvas, static_cast<int>(rows));
  // The inner min keeps the unsigned subtraction from wrapping when first_cell lies past the last
  // row allowed.
  cells = std::min(cells, canvas.cells.size() - std::min(first_cell, canvas.cells.size()));
  for (std::size_t i = 0; i < cells; ++i) {
    canvas.cells[first_cell + i] =
        Cell{static_cast<std::uint8_t>(pairs[2 * i]), static_cast<std::uint8_t>(pairs[2 * i + 1])};
  }
}

void read_bin(std::string_view body, ArtImage& image) {
  if (body.size() % 2 != 0) warn(image, "an odd last byte is left out");
  put_pairs(image, body, 0);
}

void read_adf(std::string_view body, ArtImage& image) {
  if (body.size() < adf_header) {
    image.error = "it is shorter than the " + std::to_string(adf_header) + "-byte Artworx header";
    return;
  }
  image.canvas.width = 80;
  image.ice = true;
  warn(image, "its own palette and font are not kept: the slide shows the VGA ones");
  read_bin(body.substr(adf_header), image);
}

void read_idf(std::string_view body, ArtImage& image) {
  if (body.size() < idf_header + idf_trailer || body[0] != 0x04 ||
      (body.substr(1, 3) != "1.4" && body.substr(1, 3) != "1.3")) {
    image.error = "it does not start with an iCE Draw header";
    return;
  }
  unsigned x1 = u16_le(body, 4), x2 = u16_le(body, 8);
  // Both columns are inclusive, so 0 and 79 give 80.
  set_width(image, x2 >= x1 ? x2 - x1 + 1 : 0);
  if (!image.error.empty()) return;
  image.ice = true;
  warn(image, "its own palette and font are not kept: the slide shows the VGA ones");
  std::string_view data = body.substr(0, body.size() - idf_trailer);
  std::size_t cell = 0;
  for (std::size_t at = idf_header; at + 1 < data.size() && cell < std::size_t(max_cells);) {
    if (data[at] == 0x01 && data[at + 1] == 0x00 && at + 6 <= data.size()) {
      idf_run(image, data, at, cell);
    } else {
      put_pairs(image, data.substr(at, 2), cell++);
      at += 2;
    }
  }
}

}  // namespace korvel::art

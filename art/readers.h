// The readers of the formats other than .ANS. Each draws a file's body (its
// SAUCE record already split off) onto image.canvas, taking the width from
// the canvas where the format does not store one, and sets image.error when
// the body is not of its format.
#pragma once

#include <string_view>

#include "art/image.h"

namespace korvel::art {

// .BIN: character and attribute pairs, row by row.
void read_bin(std::string_view body, ArtImage& image);
// XBin: a header with the size, an optional palette and font, then the
// cells, optionally compressed.
void read_xbin(std::string_view body, ArtImage& image);
// Artworx: a palette and a font, then 80-column pairs.
void read_adf(std::string_view body, ArtImage& image);
// iCE Draw: a window, run-length coded pairs, then a font and a palette.
void read_idf(std::string_view body, ArtImage& image);
// PCBoard: text with @X colour codes and @CLS@.
void read_pcboard(std::string_view body, ArtImage& image);
// Plain text in UTF-8 or code page 437.
void read_text(std::string_view body, ArtImage& image);

// Little-endian 16-bit number at a position the caller has checked.
unsigned u16_le(std::string_view bytes, std::size_t at);

// Pairs from `pairs` laid out row by row from `first_cell` on.
void put_pairs(ArtImage& image, std::string_view pairs, std::size_t first_cell);

}  // namespace korvel::art

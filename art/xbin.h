// XBin layout shared by its reader and writer.
#pragma once

#include <cstdint>

namespace korvel::art {

inline constexpr std::size_t xbin_header_size = 11;
inline constexpr std::uint8_t xbin_palette = 0x01;
inline constexpr std::uint8_t xbin_font = 0x02;
inline constexpr std::uint8_t xbin_compressed = 0x04;
inline constexpr std::uint8_t xbin_non_blink = 0x08;
inline constexpr std::uint8_t xbin_512_characters = 0x10;

// A compressed run: the counter's top two bits say what repeats, the low six
// the run length less one.
enum XbinRun : std::uint8_t {
  xbin_pairs = 0x00,           // N character and attribute pairs
  xbin_same_character = 0x40,  // one character, then N attributes
  xbin_same_attribute = 0x80,  // one attribute, then N characters
  xbin_same_cell = 0xC0,       // one pair, N times
};

}  // namespace korvel::art

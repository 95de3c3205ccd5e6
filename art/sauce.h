// SAUCE, the record ANSI-art editors append to a picture: an end-of-file
// byte, an optional block of comment lines, then 128 bytes that say what the
// picture is, how wide and tall, and how bit 7 of an attribute is meant.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::art {

inline constexpr std::size_t sauce_size = 128;
inline constexpr std::size_t comment_line_size = 64;

// The data types and file types that name the formats read here.
enum : std::uint8_t { sauce_character = 1, sauce_binary_text = 5, sauce_xbin = 6 };
enum : std::uint8_t { sauce_ascii = 0, sauce_ansi = 1, sauce_ansimation = 2, sauce_pcboard = 4 };

// Bits of the flags byte.
inline constexpr std::uint8_t sauce_ice_colours = 0x01;     // bit 7 is a bright background
inline constexpr std::uint8_t sauce_letter_spacing = 0x06;  // 2: 8 pixels, 4: 9 pixels
inline constexpr std::uint8_t sauce_aspect_ratio = 0x18;    // 8: legacy, 16: square pixels

struct Sauce {
  bool present = false;
  // Code page 437 text, trailing blanks and everything from a NUL on cut.
  std::string title, author, group, date, font;
  std::uint32_t file_size = 0;
  std::uint8_t data_type = 0, file_type = 0;
  std::uint16_t tinfo[4] = {};
  std::uint8_t flags = 0;
  std::vector<std::string> comments;
};

struct SaucedFile {
  std::string_view body;  // the picture: no record, comments or end-of-file byte
  Sauce sauce;
};

// The body and the record of a file. A file without a record (or with one of
// another version) is all body.
SaucedFile split_sauce(std::string_view bytes);

// The end-of-file byte, the comments (at most 255 lines, each cut to 64
// characters) and the record, as they follow a body.
std::string sauce_bytes(const Sauce& sauce);

}  // namespace korvel::art

// PNG and JPEG files as pictures of 8-bit sRGB pixels.
#pragma once

#include <string>
#include <string_view>

#include "art/picture.h"

namespace korvel::images {

// The largest picture decoded, in pixels (8192 x 8192): far beyond any
// camera's, small enough that no file can make the reader take much memory.
inline constexpr long long max_picture_pixels = 1LL << 26;

enum class PictureFormat { png, jpeg, unknown };

// The format the bytes begin with (the file's name does not count).
PictureFormat picture_format(std::string_view bytes);
const char* picture_format_name(PictureFormat format);

struct DecodedPicture {
  art::Picture picture;
  PictureFormat format = PictureFormat::unknown;
  int file_width = 0, file_height = 0;  // as the file gives them
  bool had_alpha = false;               // transparent parts were laid on black
  bool grey = false;
};

// The picture in the bytes. A JPEG may be decoded smaller than it is, but
// never below at_least_width x at_least_height where it is bigger. False with
// the reason (a sentence without the file's name) when it cannot be read:
// neither PNG nor JPEG, cut short, damaged, or too big.
bool decode_picture(std::string_view bytes, int at_least_width, int at_least_height,
                    DecodedPicture& out, std::string& error);

// The two formats, each checked to be what it says.
bool decode_png_picture(std::string_view bytes, DecodedPicture& out, std::string& error);
bool decode_jpeg_picture(std::string_view bytes, int at_least_width, int at_least_height,
                         DecodedPicture& out, std::string& error);

// "its 9000 x 9000 pixels are more than the 67108864 read", or "" when the
// size is within the limit.
std::string size_refusal(long long width, long long height);

}  // namespace korvel::images

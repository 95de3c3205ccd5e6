// Images as PNG bytes, through libpng.
#pragma once

#include <string>

#include "export/screen_image.h"

namespace korvel {

// False with libpng's message when the image cannot be encoded or decoded.
bool encode_png(const RgbImage& image, std::string& bytes, std::string& error);
bool decode_png(const std::string& bytes, RgbImage& image, std::string& error);

}  // namespace korvel

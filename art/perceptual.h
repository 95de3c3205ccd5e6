// Colours as the eye compares them: OKLab, where equal distances look
// about equally different.
#pragma once

#include <cstdint>

namespace korvel::art {

struct Lab {
  float l = 0, a = 0, b = 0;
};

// The OKLab coordinates of an 8-bit sRGB colour.
Lab oklab_of_srgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace korvel::art

/*
 * Converts sRGB bytes to OKLab in three steps: a table makes each channel linear, a matrix and
 * cube roots give three cone-like responses, and a second matrix turns those into lightness and
 * two colour axes.
 */
#include "art/perceptual.h"

#include <array>
#include <cmath>

namespace korvel::art {
namespace {

// The sRGB transfer function undone, for each 8-bit value.
std::array<float, 256> linear_table() {
  std::array<float, 256> table{};
  for (int v = 0; v < 256; ++v) {
    const double c = v / 255.0;
    table[v] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return table;
}

}  // namespace

Lab oklab_of_srgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Built on the first call and kept, so later conversions look up each channel instead of calling
  // pow.
  static const std::array<float, 256> linear = linear_table();
  const float r = linear[red], g = linear[green], b = linear[blue];
  const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

}  // namespace korvel::art

// How close a screen of cells comes to a picture: PSNR over the sRGB values,
// pixel by pixel and after a Gaussian blur of 4 pixels.
#include <algorithm>
#include <cmath>

#include "art/picture.h"
#include "screen/palette.h"

namespace korvel::art {
namespace {

// Rebuilds the screen's pixels from its character and attribute bytes and measures them against
// the fitted picture twice: as they stand, and after both images have gone through the same blur.
// Each step hands a new buffer to the next and keeps no state. The buffers hold floats on the
// 0-255 scale, three a pixel, row by row, and the peak of 255 in the final figure depends on that
// scale.
constexpr int width = picture_screen_width, height = picture_screen_height;

std::vector<float> draw(const Screen& screen, bool ice, const GlyphRows& glyphs) {
  std::vector<float> out(static_cast<std::size_t>(width) * height * 3);
  for (int cell = 0; cell < screen_cells; ++cell) {
    const std::uint8_t character = screen.cells[2 * cell], attribute = screen.cells[2 * cell + 1];
    const Rgb fg = pc_colour_rgb(attribute & 0x0F);
    // Without ice the attribute's top bit is left out of the colour: 0x9F gives background 1, but
    // 9 with ice. The foreground is 15 in both cases.
    const Rgb bg = pc_colour_rgb(ice ? attribute >> 4 : (attribute >> 4) & 7);
    const int cx = cell % screen_columns, cy = cell / screen_columns;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        const Rgb& c = glyphs[character][y] & (0x80 >> x) ? fg : bg;
        float* p = &out[(static_cast<std::size_t>(cy * 16 + y) * width + cx * 8 + x) * 3];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
      }
    }
  }
  return out;
}

// A Gaussian blur of sigma 4 pixels, the edges repeated outwards; each pass
// adds whole shifted rows, which the compiler turns into vector code.
std::vector<float> blur(const std::vector<float>& image) {
  constexpr int radius = 12;
  constexpr double sigma = 4;
  constexpr int row_values = width * 3;
  float kernel[2 * radius + 1];
  double total = 0;
  for (int d = -radius; d <= radius; ++d) total += std::exp(-d * d / (2 * sigma * sigma));
  // Dividing by the sum of the weights kept makes them add up to 1, so a flat area keeps its value
  // although the Gaussian is cut off at three sigmas.
  for (int d = -radius; d <= radius; ++d)
    kernel[d + radius] = static_cast<float>(std::exp(-d * d / (2 * sigma * sigma)) / total);
  std::vector<float> across(image.size(), 0.0f), out(image.size(), 0.0f);
  // Holds one row with 12 extra pixels at each end, so that the shifted reads below need no bounds
  // test.
  std::vector<float> padded(static_cast<std::size_t>(width + 2 * radius) * 3);
  for (int y = 0; y < height; ++y) {
    const float* in = &image[static_cast<std::size_t>(y) * row_values];
    for (int x = -radius; x < width + radius; ++x)
      for (int ch = 0; ch < 3; ++ch)
        padded[(x + radius) * 3 + ch] = in[std::clamp(x, 0, width - 1) * 3 + ch];
    float* o = &across[static_cast<std::size_t>(y) * row_values];
    for (int d = 0; d <= 2 * radius; ++d) {
      const float k = kernel[d];
      // Padded pixel d is source pixel d - 12, so output pixel x gathers x - 12 to x + 12, and d =
      // 12 is the pixel itself.
      const float* p = &padded[static_cast<std::size_t>(d) * 3];
      for (int i = 0; i < row_values; ++i) o[i] += k * p[i];
    }
  }
  for (int y = 0; y < height; ++y) {
    float* o = &out[static_cast<std::size_t>(y) * row_values];
    for (int d = -radius; d <= radius; ++d) {
      const float k = kernel[d + radius];
      // Clamping the row repeats the top and bottom rows: for y = 0, each d from -12 to 0 reads
      // row 0.
      const float* p =
          &across[static_cast<std::size_t>(std::clamp(y + d, 0, height - 1)) * row_values];
      for (int i = 0; i < row_values; ++i) o[i] += k * p[i];
    }
  }
  return out;
}

double psnr(const std::vector<float>& a, const std::vector<float>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  const double mse = sum / a.size();
  // Equal images have no finite PSNR, so 99 is returned for them. Otherwise a mean square error of
  // 650.25 gives 20 dB.
  return mse <= 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

void screen_closeness(const Screen& screen, bool ice, const Picture& fitted,
                      const GlyphRows& glyphs, double& blurred_psnr, double& plain_psnr) {
  const std::vector<float> drawn = draw(screen, ice, glyphs);
  std::vector<float> target(drawn.size());
  // Values past the end of a short picture stay 0 and are compared as black.
  for (std::size_t i = 0; i < target.size() && i < fitted.rgb.size(); ++i)
    target[i] = fitted.rgb[i];
  plain_psnr = psnr(drawn, target);
  blurred_psnr = psnr(blur(drawn), blur(target));
}

}  // namespace korvel::art

// The SSIM field the cell search keeps: it must agree with SSIM computed
// window by window from the pixels, before and after cells change, and its
// trials must tell a better cell from a worse one.
#include "art/picture_structure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace korvel::art {
namespace {

constexpr int width = 640, height = 400;

// A picture with smooth gradients, edges and noise (a fixed sequence).
std::vector<std::uint8_t> test_picture(unsigned seed) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  unsigned state = seed;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) {
        state = state * 1103515245u + 12345u;
        const int noise = static_cast<int>(state >> 16 & 31);
        const int value = (x * (c + 1) / 4 + y / 2 + (x / 80 + y / 50) % 2 * 60 + noise) % 256;
        rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] = static_cast<std::uint8_t>(value);
      }
  return rgb;
}

// Mean SSIM over the 7 x 7 windows inside the picture and the channels,
// each window summed afresh (sample covariances, constants (0.01 * 255)^2
// and (0.03 * 255)^2).
double reference_ssim(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  const double c1 = 6.5025, c2 = 58.5225;
  double total = 0;
  int count = 0;
  for (int c = 0; c < 3; ++c)
    for (int y = 3; y < height - 3; ++y)
      for (int x = 3; x < width - 3; ++x) {
        double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (int dy = -3; dy <= 3; ++dy)
          for (int dx = -3; dx <= 3; ++dx) {
            const std::size_t at = (static_cast<std::size_t>(y + dy) * width + x + dx) * 3 + c;
            const double u = a[at], v = b[at];
            sx += u, sy += v, sxx += u * u, syy += v * v, sxy += u * v;
          }
        const double mx = sx / 49, my = sy / 49;
        const double vx = (sxx / 49 - mx * mx) * 49 / 48, vy = (syy / 49 - my * my) * 49 / 48;
        const double vxy = (sxy / 49 - mx * my) * 49 / 48;
        total += (2 * mx * my + c1) * (2 * vxy + c2) / ((mx * mx + my * my + c1) * (vx + vy + c2));
        ++count;
      }
  return total / count;
}

std::vector<std::uint8_t> drawn_bytes(const StructureField& field) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < field.drawn[0].size(); ++i)
    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = static_cast<std::uint8_t>(field.drawn[c][i]);
  return rgb;
}

// The upper half block and the light shade as the VGA font draws them.
constexpr std::uint8_t upper_half[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr std::uint8_t light_shade[16] = {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88,
                                          0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88};

TEST(PictureStructure, AgreesWithSsimWindowByWindowBeforeAndAfterCellsChange) {
  const std::vector<std::uint8_t> target = test_picture(1), drawn = test_picture(2);
  StructureField field = make_structure(target, drawn);
  EXPECT_NEAR(structure_mean(field), reference_ssim(target, drawn), 1e-5);

  // Cells at the corners, the edges and inside, some drawn twice.
  for (int cell : {0, 79, 1920, 1999, 85, 1005, 1006, 1086, 1005}) {
    DrawnCell change;
    change.rows = cell % 2 ? upper_half : light_shade;
    change.foreground = {static_cast<float>(cell % 256), 170, 85};
    change.background = {0, static_cast<float>(255 - cell % 200), 255};
    structure_apply(field, cell, change);
  }
  const std::vector<std::uint8_t> now = drawn_bytes(field);
  EXPECT_NEAR(structure_mean(field), reference_ssim(target, now), 1e-5);
  EXPECT_NEAR(structure_mean(make_structure(target, now)), structure_mean(field), 1e-6);
}

TEST(PictureStructure, ATrialRanksCellsAsTheirTrueChangeDoes) {
  // A smooth grey picture drawn with noise: a flat cell of the picture's grey
  // gains SSIM, a shade of black and white on it loses it, and a trial says
  // about how much (it reads every other window).
  std::vector<std::uint8_t> target(static_cast<std::size_t>(width) * height * 3, 100);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c)
        target[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
            static_cast<std::uint8_t>(100 + x / 64 + (x + y) % 3);
  // The picture with noise of +-32 on every value.
  std::vector<std::uint8_t> noise = target;
  unsigned state = 7;
  for (std::uint8_t& value : noise) {
    state = state * 1103515245u + 12345u;
    value = static_cast<std::uint8_t>(value + static_cast<int>(state >> 16 & 63) - 32);
  }
  const double windows = 3.0 * (width - 6) * (height - 6);
  const int cell = 40 * 80 / 2 + 12;

  DrawnCell flat;
  flat.rows = upper_half;
  flat.foreground = flat.background = {100, 100, 100};
  DrawnCell shade;
  shade.rows = light_shade;
  shade.foreground = {255, 255, 255};
  shade.background = {0, 0, 0};

  const std::vector<std::uint8_t>* starts[] = {&noise, &target};
  for (const std::vector<std::uint8_t>* start : starts) {
    const StructureField field = make_structure(target, *start);
    for (const DrawnCell* trial : {&flat, &shade}) {
      StructureField changed = field;
      structure_apply(changed, cell, *trial);
      const double truth = (structure_mean(changed) - structure_mean(field)) * windows;
      const double estimate = structure_change(field, cell, *trial);
      EXPECT_NEAR(estimate, truth, 0.15 * std::abs(truth) + 0.5)
          << (start == &noise ? "on noise" : "on the picture")
          << (trial == &flat ? ", a flat cell" : ", a shade");
    }
  }
  // On noise the flat cell gains and the shade does not; on the picture
  // itself the shade loses.
  const StructureField on_noise = make_structure(target, noise);
  EXPECT_GT(structure_change(on_noise, cell, flat), 20);
  EXPECT_GT(structure_change(on_noise, cell, flat), structure_change(on_noise, cell, shade));
  EXPECT_LT(structure_change(make_structure(target, target), cell, shade), -20);
}

}  // namespace
}  // namespace korvel::art

// The structural similarity (SSIM) of a screen being drawn against its
// picture, kept up to date as cells change: per colour channel, over every
// 7 x 7 window that lies inside the 640 x 400 pixels, the product of how
// close the window's means are and how alike its contrast and structure
// are (the usual form: plain window means, sample covariances, constants
// (0.01 * 255)^2 and (0.03 * 255)^2 on 0-255 values). The cell search asks
// what a cell's change would do to the sum of it before it makes one.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace korvel::art {

// One cell as the search would draw it: the glyph's 16 pixel rows (bit 7
// the leftmost pixel) and its two colours as 0-255 values.
struct DrawnCell {
  const std::uint8_t* rows = nullptr;
  std::array<float, 3> foreground{}, background{};
};

struct StructureField {
  // Pixel planes, channel by channel, 640 x 400 each: the picture and the
  // screen as drawn so far.
  std::array<std::vector<float>, 3> target, drawn;
  // For each window (by its middle pixel) and channel: the picture's mean
  // and sample variance there, the sums of the screen's values, of their
  // squares and of their products with the picture's, and the window's SSIM.
  std::array<std::vector<float>, 3> mean_x, variance_x, sum_y, sum_yy, sum_xy, ssim;
};

// The field for a picture (sRGB bytes, 640 x 400, 3 a pixel) and the screen
// drawn so far (the same layout).
StructureField make_structure(const std::vector<std::uint8_t>& target,
                              const std::vector<std::uint8_t>& drawn);

// How the sum of SSIM over all windows and channels would change if the
// cell (0..1999, row by row) were drawn as `cell`.
double structure_change(const StructureField& field, int cell, const DrawnCell& drawn);

// Draws the cell into the field.
void structure_apply(StructureField& field, int cell, const DrawnCell& drawn);

// The mean SSIM over the windows and channels.
double structure_mean(const StructureField& field);

}  // namespace korvel::art

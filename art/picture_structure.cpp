// SSIM kept window by window. A cell's change touches the windows whose
// middles lie within 3 pixels of it (14 x 22 of them); the change of each
// window's sums is read from running sums over the cell's own pixels.
#include "art/picture_structure.h"

#include <algorithm>

#include "art/picture.h"

namespace korvel::art {
namespace {

constexpr int width = picture_screen_width, height = picture_screen_height;
constexpr int half = 3;  // of the 7 x 7 window
constexpr int window_pixels = (2 * half + 1) * (2 * half + 1);
constexpr double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
constexpr double sample = window_pixels / (window_pixels - 1.0);
// A trial reads every other window across and down: neighbouring windows
// share most of their pixels, and it is four times as quick.
constexpr int trial_step = 2;

// The windows counted: those that lie wholly inside the picture.
constexpr int first_x = half, last_x = width - 1 - half;
constexpr int first_y = half, last_y = height - 1 - half;

float window_ssim(float mx, float vx, float sy, float syy, float sxy) {
  constexpr float n = 1.0f / window_pixels, fs = sample, f1 = c1, f2 = c2;
  const float my = sy * n;
  const float vy = (syy * n - my * my) * fs;
  const float vxy = (sxy * n - mx * my) * fs;
  return (2 * mx * my + f1) * (2 * vxy + f2) / ((mx * mx + my * my + f1) * (vx + vy + f2));
}

// Turns a plane into the sums over the 7 x 7 window around each pixel
// (zero outside), by running sums across and then down. The values are
// whole numbers below 2^24, so the sums are exact.
void window_sums(std::vector<float>& plane, std::vector<float>& across) {
  for (int y = 0; y < height; ++y) {
    const float* row = &plane[static_cast<std::size_t>(y) * width];
    float* to = &across[static_cast<std::size_t>(y) * width];
    float sum = 0;
    for (int x = 0; x < half; ++x) sum += row[x];
    for (int x = 0; x < width; ++x) {
      if (x + half < width) sum += row[x + half];
      if (x - half - 1 >= 0) sum -= row[x - half - 1];
      to[x] = sum;
    }
  }
  std::array<float, width> sum{};
  for (int y = 0; y < half; ++y)
    for (int x = 0; x < width; ++x) sum[x] += across[static_cast<std::size_t>(y) * width + x];
  for (int y = 0; y < height; ++y) {
    if (y + half < height)
      for (int x = 0; x < width; ++x)
        sum[x] += across[static_cast<std::size_t>(y + half) * width + x];
    if (y - half - 1 >= 0)
      for (int x = 0; x < width; ++x)
        sum[x] -= across[static_cast<std::size_t>(y - half - 1) * width + x];
    for (int x = 0; x < width; ++x) plane[static_cast<std::size_t>(y) * width + x] = sum[x];
  }
}

// Running sums (one row and column of zeros first) of the change a drawn
// cell makes to the screen's values, squares and products with the picture.
struct CellChange {
  float value[17][9], square[17][9], product[17][9];
};

// False when the cell would be drawn on this channel as it is.
bool cell_change(const StructureField& field, int cell, const DrawnCell& drawn, int channel,
                 CellChange& change) {
  const int x0 = cell % 80 * 8, y0 = cell / 80 * 16;
  const float* target = field.target[channel].data();
  const float* now = field.drawn[channel].data();
  const float fg = drawn.foreground[channel], bg = drawn.background[channel];
  bool differs = false;
  for (int i = 0; i < 9; ++i) change.value[0][i] = change.square[0][i] = change.product[0][i] = 0;
  for (int j = 0; j < 16; ++j) {
    const std::size_t at = static_cast<std::size_t>(y0 + j) * width + x0;
    float* value = change.value[j + 1];
    float* square = change.square[j + 1];
    float* product = change.product[j + 1];
    value[0] = square[0] = product[0] = 0;
    for (int i = 0; i < 8; ++i) {
      const float v = drawn.rows[j] & (0x80 >> i) ? fg : bg, old = now[at + i];
      differs |= v != old;
      value[i + 1] = v - old;
      square[i + 1] = v * v - old * old;
      product[i + 1] = target[at + i] * (v - old);
    }
  }
  if (!differs) return false;
  // Running sums across, then down.
  for (int j = 1; j <= 16; ++j)
    for (int i = 1; i <= 8; ++i) {
      change.value[j][i] += change.value[j][i - 1];
      change.square[j][i] += change.square[j][i - 1];
      change.product[j][i] += change.product[j][i - 1];
    }
  for (int j = 1; j <= 16; ++j)
    for (int i = 1; i <= 8; ++i) {
      change.value[j][i] += change.value[j - 1][i];
      change.square[j][i] += change.square[j - 1][i];
      change.product[j][i] += change.product[j - 1][i];
    }
  return true;
}

float box(const float (&sums)[17][9], int i0, int i1, int j0, int j1) {
  return sums[j1][i1] - sums[j0][i1] - sums[j1][i0] + sums[j0][i0];
}

// Calls visit(window, change of sum_y, of sum_yy, of sum_xy) for each
// counted window the cell touches, or with a step of 2 for every other
// window across and down (those whose middle's coordinates are even).
template <class Visit>
void each_window(int cell, int step, const CellChange& change, Visit&& visit) {
  const int x0 = cell % 80 * 8, y0 = cell / 80 * 16;
  int wx0 = std::max(first_x, x0 - half), wy0 = std::max(first_y, y0 - half);
  const int wx1 = std::min(last_x, x0 + 7 + half), wy1 = std::min(last_y, y0 + 15 + half);
  if (step == 2) wx0 += wx0 % 2, wy0 += wy0 % 2;
  for (int wy = wy0; wy <= wy1; wy += step) {
    const int j0 = std::max(0, wy - half - y0), j1 = std::min(16, wy + half + 1 - y0);
    for (int wx = wx0; wx <= wx1; wx += step) {
      const int i0 = std::max(0, wx - half - x0), i1 = std::min(8, wx + half + 1 - x0);
      visit(wy * width + wx, box(change.value, i0, i1, j0, j1), box(change.square, i0, i1, j0, j1),
            box(change.product, i0, i1, j0, j1));
    }
  }
}

}  // namespace

StructureField make_structure(const std::vector<std::uint8_t>& target,
                              const std::vector<std::uint8_t>& drawn) {
  StructureField field;
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  std::vector<float> across(pixels);
  for (int c = 0; c < 3; ++c) {
    for (auto* plane : {&field.target, &field.drawn, &field.mean_x, &field.variance_x, &field.sum_y,
                        &field.sum_yy, &field.sum_xy, &field.ssim})
      (*plane)[c].resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
      const float x = target[3 * i + c], y = drawn[3 * i + c];
      field.target[c][i] = field.mean_x[c][i] = x;
      field.variance_x[c][i] = x * x;
      field.drawn[c][i] = field.sum_y[c][i] = y;
      field.sum_yy[c][i] = y * y;
      field.sum_xy[c][i] = x * y;
    }
    for (auto* plane :
         {&field.mean_x, &field.variance_x, &field.sum_y, &field.sum_yy, &field.sum_xy})
      window_sums((*plane)[c], across);
    for (std::size_t w = 0; w < pixels; ++w) {
      const double mx = field.mean_x[c][w] / static_cast<double>(window_pixels);
      field.mean_x[c][w] = static_cast<float>(mx);
      field.variance_x[c][w] =
          static_cast<float>((field.variance_x[c][w] / window_pixels - mx * mx) * sample);
      field.ssim[c][w] = window_ssim(field.mean_x[c][w], field.variance_x[c][w], field.sum_y[c][w],
                                     field.sum_yy[c][w], field.sum_xy[c][w]);
    }
  }
  return field;
}

double structure_change(const StructureField& field, int cell, const DrawnCell& drawn) {
  double total = 0;
  CellChange change;
  for (int c = 0; c < 3; ++c) {
    if (!cell_change(field, cell, drawn, c, change)) continue;
    const float* mx = field.mean_x[c].data();
    const float* vx = field.variance_x[c].data();
    const float* sy = field.sum_y[c].data();
    const float* syy = field.sum_yy[c].data();
    const float* sxy = field.sum_xy[c].data();
    const float* ssim = field.ssim[c].data();
    float sum = 0;
    each_window(cell, trial_step, change, [&](int w, float dy, float dyy, float dxy) {
      sum += window_ssim(mx[w], vx[w], sy[w] + dy, syy[w] + dyy, sxy[w] + dxy) - ssim[w];
    });
    total += sum;
  }
  return total * trial_step * trial_step;
}

void structure_apply(StructureField& field, int cell, const DrawnCell& drawn) {
  CellChange change;
  for (int c = 0; c < 3; ++c) {
    cell_change(field, cell, drawn, c, change);
    each_window(cell, 1, change, [&](int w, float dy, float dyy, float dxy) {
      field.sum_y[c][w] += dy;
      field.sum_yy[c][w] += dyy;
      field.sum_xy[c][w] += dxy;
      field.ssim[c][w] = window_ssim(field.mean_x[c][w], field.variance_x[c][w], field.sum_y[c][w],
                                     field.sum_yy[c][w], field.sum_xy[c][w]);
    });
    const int x0 = cell % 80 * 8, y0 = cell / 80 * 16;
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 8; ++i)
        field.drawn[c][static_cast<std::size_t>(y0 + j) * width + x0 + i] =
            drawn.rows[j] & (0x80 >> i) ? drawn.foreground[c] : drawn.background[c];
  }
}

double structure_mean(const StructureField& field) {
  double total = 0;
  for (int c = 0; c < 3; ++c)
    for (int wy = first_y; wy <= last_y; ++wy)
      for (int wx = first_x; wx <= last_x; ++wx) total += field.ssim[c][wy * width + wx];
  return total / (3.0 * (last_x - first_x + 1) * (last_y - first_y + 1));
}

}  // namespace korvel::art

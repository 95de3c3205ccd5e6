// Bringing a picture to the screen's pixel size: cut, bars or stretch.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "art/picture.h"

namespace korvel::art {
namespace {

// Resizes a picture by weighted averages, one axis at a time, and translates the fit modes to and
// from their names. For each output column and row a list of source pixels and weights is made
// first; resampling then applies the row lists and the column lists in turn. The fit mode only
// decides which source rectangle goes to which output rectangle. The weights of one output pixel
// are scaled to add up to 1, so a flat colour survives any change of size.
struct Tap {
  int source;
  float weight;
};

// For each of `count` output pixels, the source pixels (of `size`) it is
// made of: the area it covers when the picture shrinks, the two nearest
// pixels' interpolation when it grows.
std::vector<std::vector<Tap>> axis_taps(int size, double first, double length, int count) {
  std::vector<std::vector<Tap>> taps(count);
  const double step = length / count;
  for (int i = 0; i < count; ++i) {
    const double a = first + i * step, b = a + step;
    std::vector<Tap>& out = taps[i];
    // Shrinking 5 pixels to 2 gives a step of 2.5: output 0 covers 0 to 2.5 and takes pixels 0, 1
    // and 2 with weights 1, 1 and 0.5, which become 0.4, 0.4 and 0.2 below.
    if (step >= 1.0) {
      for (int s = std::max(0, static_cast<int>(std::floor(a))); s < size && s < b; ++s) {
        const double w = std::min<double>(b, s + 1) - std::max<double>(a, s);
        if (w > 0) out.push_back({s, static_cast<float>(w)});
      }
    } else {
      // Pixel s has its middle at s + 0.5, hence the half taken off. Growing 2 pixels to 4, output
      // 1 spans 0.5 to 1, so centre is 0.25 and pixels 0 and 1 weigh 0.75 and 0.25.
      const double centre = (a + b) / 2 - 0.5;
      const int left = static_cast<int>(std::floor(centre));
      const double t = centre - left;
      // At an edge both taps can clamp to the same pixel, which then carries the whole weight.
      out.push_back({std::clamp(left, 0, size - 1), static_cast<float>(1 - t)});
      out.push_back({std::clamp(left + 1, 0, size - 1), static_cast<float>(t)});
    }
    float total = 0;
    for (const Tap& tap : out) total += tap.weight;
    // An output pixel that overlaps no source pixel still gets one tap, the clamped pixel at its
    // start.
    if (out.empty())
      out.push_back({std::clamp(static_cast<int>(a), 0, size - 1), 1.0f});
    else
      for (Tap& tap : out) tap.weight /= total;
  }
  return taps;
}

// The source rectangle (x, y, w, h in source pixels) drawn into the output
// rectangle at (left, top) of width x height.
void resample(const Picture& source, double x, double y, double w, double h, Picture& out, int left,
              int top, int width, int height) {
  // Must come before axis_taps, which divides by the count.
  if (width <= 0 || height <= 0) return;
  const auto columns = axis_taps(source.width, x, w, width);
  const auto rows = axis_taps(source.height, y, h, height);
  // Rows first (each output row from a few source rows), then columns.
  std::vector<float> line(static_cast<std::size_t>(source.width) * 3);
  for (int oy = 0; oy < height; ++oy) {
    // The line is reused and added to, so the previous row's sums have to go first.
    std::fill(line.begin(), line.end(), 0.0f);
    for (const Tap& tap : rows[oy]) {
      const std::uint8_t* in = &source.rgb[static_cast<std::size_t>(tap.source) * source.width * 3];
      for (std::size_t i = 0; i < line.size(); ++i) line[i] += tap.weight * in[i];
    }
    // The offset uses the whole output's width, since the rectangle drawn may be narrower.
    std::uint8_t* o = &out.rgb[(static_cast<std::size_t>(top + oy) * out.width + left) * 3];
    for (int ox = 0; ox < width; ++ox) {
      float r = 0, g = 0, b = 0;
      for (const Tap& tap : columns[ox]) {
        const float* p = &line[static_cast<std::size_t>(tap.source) * 3];
        r += tap.weight * p[0], g += tap.weight * p[1], b += tap.weight * p[2];
      }
      // The cast cuts off the fraction, so adding 0.5 rounds to nearest; the clamp keeps the value
      // within a byte.
      o[3 * ox] = static_cast<std::uint8_t>(std::clamp(r + 0.5f, 0.0f, 255.0f));
      o[3 * ox + 1] = static_cast<std::uint8_t>(std::clamp(g + 0.5f, 0.0f, 255.0f));
      o[3 * ox + 2] = static_cast<std::uint8_t>(std::clamp(b + 0.5f, 0.0f, 255.0f));
    }
  }
}

struct FitName {
  const char* name;
  PictureFit fit;
};
constexpr FitName fit_names[] = {{"cover", PictureFit::cover},
                                 {"contain", PictureFit::contain},
                                 {"stretch", PictureFit::stretch}};

}  // namespace

Picture fit_picture(const Picture& picture, PictureFit fit, int width, int height) {
  Picture out;
  out.width = width, out.height = height;
  // The zeros are the black bars that contain leaves uncovered.
  out.rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
  const int w = picture.width, h = picture.height;
  // An empty picture, or one with too few bytes, gives a black picture of the size asked for. The
  // test also guards the divisions by w and h.
  if (w <= 0 || h <= 0 || picture.rgb.size() < static_cast<std::size_t>(w) * h * 3) return out;
  const double sx = static_cast<double>(width) / w, sy = static_cast<double>(height) / h;
  switch (fit) {
    case PictureFit::stretch:
      resample(picture, 0, 0, w, h, out, 0, 0, width, height);
      break;
    case PictureFit::cover: {
      // The larger scale fills both sides and the excess is cut equally from both ends: 1000 x 500
      // into 640 x 400 has scale 0.8, so 800 x 500 source pixels are used, starting at x = 100.
      const double s = std::max(sx, sy);
      const double cw = width / s, ch = height / s;
      resample(picture, (w - cw) / 2, (h - ch) / 2, cw, ch, out, 0, 0, width, height);
      break;
    }
    case PictureFit::contain: {
      // The smaller scale shows the whole picture: 1000 x 500 into 640 x 400 has scale 0.64 and
      // becomes 640 x 320, with 40 rows above and below.
      const double s = std::min(sx, sy);
      // The lower bound of 1 keeps a very thin picture from rounding away to nothing.
      const int fw = std::clamp(static_cast<int>(std::lround(w * s)), 1, width);
      const int fh = std::clamp(static_cast<int>(std::lround(h * s)), 1, height);
      resample(picture, 0, 0, w, h, out, (width - fw) / 2, (height - fh) / 2, fw, fh);
      break;
    }
  }
  return out;
}

const char* fit_name(PictureFit fit) {
  for (const FitName& entry : fit_names)
    if (entry.fit == fit) return entry.name;
  return "cover";
}

// The match is exact, including case. On failure `fit` is left as it was, so the caller's earlier
// value stands.
bool fit_from_name(const char* name, PictureFit& fit) {
  for (const FitName& entry : fit_names) {
    if (std::strcmp(entry.name, name) == 0) {
      fit = entry.fit;
      return true;
    }
  }
  return false;
}

}  // namespace korvel::art

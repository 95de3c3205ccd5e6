// The search for the cells. Each cell is one of nine glyphs in a foreground
// and a background colour. The screen is judged as the audience sees it: from
// the back rows, blurred by 4 pixels, and from the front rows, blurred by 2
// (where half blocks laid side by side still show as stripes); then, lightly,
// pixel by pixel, so that edges stay where the picture has them; and a
// shaded cell pays for the texture it adds where the picture is smooth
// (what makes a picture look noisy, and what SSIM measures). The blurred
// views compare the sRGB values the screen shows, as the closeness figure is
// measured (OKLab there loses 2-3 dB of it on dark photographs); the pixels'
// own colours are compared in OKLab, where equal distances look equally
// different, and in sRGB.
//
// A blurred view is kept on a grid of 4 x 4 pixel blocks (a cell is 2 x 4 of
// them; the blurs leave little finer). With the blur K, the error of the
// rendering R against the target T is |K(R - T)|^2; changing one cell by D
// changes it by 2 D.F + D.G.D, where G = K'K (a Gaussian sqrt(2) times as
// wide) and F = G(R - T) is kept up to date as cells change. Each cell in
// turn takes the choice that lowers the whole error most, so a cell's error
// is made up by its neighbours: the error spreads as in error diffusion, but
// towards what the blurred picture needs. A few sweeps, in alternating
// directions, settle it.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "art/perceptual.h"
#include "art/picture.h"
#include "screen/palette.h"

namespace korvel::art {
namespace {

constexpr int width = picture_screen_width, height = picture_screen_height;
constexpr int block = 4;                                                 // pixels a side
constexpr int grid_width = width / block, grid_height = height / block;  // 160 x 100
constexpr int cell_blocks = 8;                                           // 2 across, 4 down
constexpr int max_radius = 5;                                            // of G, in blocks
constexpr float block_pixels = block * block;

// The glyphs tried, the blank first: a solid dark colour is written as a
// blank on that background.
constexpr std::uint8_t glyph_bytes[] = {0x20, 0xDB, 0xDF, 0xDC, 0xDD, 0xDE, 0xB0, 0xB1, 0xB2};
constexpr int glyph_count = sizeof glyph_bytes;

// The two views: the blur in pixels and how much each counts.
constexpr float view_sigma[2] = {4.0f, 2.0f};
constexpr float view_weight[2] = {1.0f, 0.3f};
// How much each pixel's own error counts: in OKLab and in sRGB values.
constexpr float plain_weight = 0.1f;
constexpr float plain_weight_srgb = 0.2f;
// The price of texture: on each colour channel, what a dither of pixels
// uncorrelated with the picture costs in SSIM where the picture's own
// variance is what it is, with SSIM's form (c2 somewhat below its constant,
// as the cell's variance is taken over more pixels than its window).
constexpr float texture_weight = 0.010f * 128;
constexpr float texture_c2 = 0.0003f;
constexpr int sweeps = 4;

struct Vec {
  float x = 0, y = 0, z = 0;
  Vec operator+(Vec o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec operator-(Vec o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec& operator+=(Vec o) { return x += o.x, y += o.y, z += o.z, *this; }
  float dot(Vec o) const { return x * o.x + y * o.y + z * o.z; }
};

Vec lab_vec(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Lab lab = oklab_of_srgb(r, g, b);
  return {lab.l, lab.a, lab.b};
}

Vec srgb_vec(const std::uint8_t* p) { return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f}; }

// One blurred view: G along one axis, G between a cell's blocks, and the
// field G(R - T) on the block grid.
struct View {
  int radius = 0;
  float weight = 0;
  std::array<float, 2 * max_radius + 1> kernel{};
  std::array<std::array<float, cell_blocks>, cell_blocks> within{};
  std::vector<Vec> field;
};

// What the search knows of a glyph: its coverage of each block of the cell
// (block k is row k / 2, column k % 2), its pixel mask, and for each view
// the fg.fg, fg.bg and bg.bg weights of D.G.D.
struct Glyph {
  std::uint8_t byte = 0;
  std::array<float, cell_blocks> cover{};
  std::array<std::uint8_t, 16> rows{};
  int pixels = 0;
  float aa[2] = {}, ab[2] = {}, bb[2] = {};
};

struct Search {
  std::array<View, 2> views;
  std::array<Glyph, glyph_count> glyphs{};
  std::array<Vec, 16> palette{};             // sRGB values 0-1
  std::array<Vec, 16> palette_lab{};         // OKLab
  std::vector<Vec> target, target_rgb;       // pixel by pixel, in OKLab and in sRGB values
  std::vector<Vec> target_blocks, rendered;  // sRGB, on the block grid
  int backgrounds = 8;
};

void make_view(View& view, float sigma_pixels, float weight) {
  const double sigma = sigma_pixels * std::sqrt(2.0) / block;
  view.radius = std::min(max_radius, static_cast<int>(std::ceil(3 * sigma)));
  view.weight = weight;
  double total = 0;
  for (int d = -view.radius; d <= view.radius; ++d) total += std::exp(-d * d / (2 * sigma * sigma));
  view.kernel.fill(0);
  for (int d = -view.radius; d <= view.radius; ++d)
    view.kernel[d + max_radius] =
        static_cast<float>(std::exp(-d * d / (2 * sigma * sigma)) / total);
  for (int k = 0; k < cell_blocks; ++k)
    for (int l = 0; l < cell_blocks; ++l)
      view.within[k][l] =
          view.kernel[k % 2 - l % 2 + max_radius] * view.kernel[k / 2 - l / 2 + max_radius];
}

void make_glyphs(Search& s, const GlyphRows& font) {
  for (int g = 0; g < glyph_count; ++g) {
    Glyph& glyph = s.glyphs[g];
    glyph.byte = glyph_bytes[g];
    for (int y = 0; y < 16; ++y) {
      glyph.rows[y] = font[glyph.byte][y];
      for (int x = 0; x < 8; ++x) {
        if (!(glyph.rows[y] & (0x80 >> x))) continue;
        ++glyph.pixels;
        glyph.cover[(y / block) * 2 + x / block] += 1.0f / block_pixels;
      }
    }
    for (int v = 0; v < 2; ++v) {
      for (int k = 0; k < cell_blocks; ++k) {
        for (int l = 0; l < cell_blocks; ++l) {
          const float w = s.views[v].within[k][l], ck = glyph.cover[k], cl = glyph.cover[l];
          glyph.aa[v] += w * ck * cl;
          glyph.ab[v] += w * ck * (1 - cl);
          glyph.bb[v] += w * (1 - ck) * (1 - cl);
        }
      }
    }
  }
}

int block_index(int cell, int k) {
  const int cx = cell % screen_columns, cy = cell / screen_columns;
  return (cy * 4 + k / 2) * grid_width + cx * 2 + k % 2;
}

// Adds G * (the change on one block) to a view's field.
void spread(View& view, int q, Vec change) {
  const int qx = q % grid_width, qy = q / grid_width;
  for (int dy = -view.radius; dy <= view.radius; ++dy) {
    const int y = qy + dy;
    if (y < 0 || y >= grid_height) continue;
    const float wy = view.kernel[dy + max_radius];
    for (int dx = -view.radius; dx <= view.radius; ++dx) {
      const int x = qx + dx;
      if (x < 0 || x >= grid_width) continue;
      view.field[y * grid_width + x] += change * (wy * view.kernel[dx + max_radius]);
    }
  }
}

// The sums of the target over each glyph's pixels in a cell and over all
// of them, and its variance there.
struct CellSums {
  std::array<Vec, glyph_count> inside{}, inside_rgb{};
  Vec all, all_rgb;
  Vec variance;  // of the pixels' sRGB values, channel by channel
};

CellSums cell_sums(const Search& s, int cell) {
  CellSums sums;
  const int cx = cell % screen_columns, cy = cell / screen_columns;
  for (int y = 0; y < 16; ++y) {
    const std::size_t at = static_cast<std::size_t>(cy * 16 + y) * width + cx * 8;
    for (int x = 0; x < 8; ++x) {
      const Vec lab = s.target[at + x], rgb = s.target_rgb[at + x];
      sums.all += lab;
      sums.all_rgb += rgb;
      for (int g = 0; g < glyph_count; ++g)
        if (s.glyphs[g].rows[y] & (0x80 >> x)) sums.inside[g] += lab, sums.inside_rgb[g] += rgb;
    }
  }
  const Vec mean = sums.all_rgb * (1.0f / 128);
  for (int y = 0; y < 16; ++y) {
    const std::size_t at = static_cast<std::size_t>(cy * 16 + y) * width + cx * 8;
    for (int x = 0; x < 8; ++x) {
      const Vec d = s.target_rgb[at + x] - mean;
      sums.variance += Vec{d.x * d.x, d.y * d.y, d.z * d.z} * (1.0f / 128);
    }
  }
  return sums;
}

struct Choice {
  int glyph = 1, foreground = 7, background = 0;
};

// What uncorrelated texture of this variance costs in SSIM on one channel
// where the picture's own variance is `own`.
float texture_cost(float added, float own) {
  return texture_c2 * added / ((own + texture_c2) * (own + added + texture_c2));
}

Choice best_choice(const Search& s, int cell, const CellSums& sums) {
  // W = F - G R_old within the cell, for each view.
  std::array<std::array<Vec, cell_blocks>, 2> w{};
  std::array<Vec, 2> w_total{};
  for (int v = 0; v < 2; ++v) {
    for (int k = 0; k < cell_blocks; ++k) {
      Vec h;
      for (int l = 0; l < cell_blocks; ++l)
        h += s.rendered[block_index(cell, l)] * s.views[v].within[k][l];
      w[v][k] = s.views[v].field[block_index(cell, k)] - h;
      w_total[v] += w[v][k];
    }
  }
  Choice best;
  float best_cost = std::numeric_limits<float>::max();
  for (int g = 0; g < glyph_count; ++g) {
    const Glyph& glyph = s.glyphs[g];
    // The cost is fg.p + bg.q + ff |fg|^2 + fb fg.bg + bb |bg|^2 in sRGB,
    // the same with pl, ql, ffl and bbl in OKLab, and the texture's price.
    const float ps = plain_weight_srgb;
    Vec p = sums.inside_rgb[g] * (-2 * ps);
    Vec q = (sums.all_rgb - sums.inside_rgb[g]) * (-2 * ps);
    float ff = ps * glyph.pixels, fb = 0, bb = ps * (128 - glyph.pixels);
    for (int v = 0; v < 2; ++v) {
      const float weight = s.views[v].weight * block_pixels;
      if (weight == 0) continue;
      Vec a;
      for (int k = 0; k < cell_blocks; ++k) a += w[v][k] * glyph.cover[k];
      p += a * (2 * weight);
      q += (w_total[v] - a) * (2 * weight);
      ff += weight * glyph.aa[v];
      fb += 2 * weight * glyph.ab[v];
      bb += weight * glyph.bb[v];
    }
    const Vec pl = sums.inside[g] * (-2 * plain_weight);
    const Vec ql = (sums.all - sums.inside[g]) * (-2 * plain_weight);
    const float ffl = plain_weight * glyph.pixels, bbl = plain_weight * (128 - glyph.pixels);
    const float mixed = glyph.pixels * (128 - glyph.pixels) / (128.0f * 128.0f);
    for (int b = 0; b < s.backgrounds; ++b) {
      const Vec bg = s.palette[b], bgl = s.palette_lab[b];
      const float base = bg.dot(q) + bb * bg.dot(bg) + bgl.dot(ql) + bbl * bgl.dot(bgl);
      for (int f = 0; f < 16; ++f) {
        const Vec fg = s.palette[f], fgl = s.palette_lab[f];
        float cost =
            base + fg.dot(p) + ff * fg.dot(fg) + fb * fg.dot(bg) + fgl.dot(pl) + ffl * fgl.dot(fgl);
        if (mixed > 0 && f != b) {
          const Vec d = fg - bg;
          cost += texture_weight * (texture_cost(mixed * d.x * d.x, sums.variance.x) +
                                    texture_cost(mixed * d.y * d.y, sums.variance.y) +
                                    texture_cost(mixed * d.z * d.z, sums.variance.z));
        }
        if (cost < best_cost) best_cost = cost, best = {g, f, b};
      }
    }
  }
  return best;
}

void apply(Search& s, int cell, Choice choice) {
  const Glyph& glyph = s.glyphs[choice.glyph];
  const Vec fg = s.palette[choice.foreground], bg = s.palette[choice.background];
  for (int k = 0; k < cell_blocks; ++k) {
    const int q = block_index(cell, k);
    const Vec now = fg * glyph.cover[k] + bg * (1 - glyph.cover[k]);
    for (View& view : s.views)
      if (view.weight != 0) spread(view, q, now - s.rendered[q]);
    s.rendered[q] = now;
  }
}

void prepare_target(Search& s, const Picture& fitted) {
  s.target.resize(static_cast<std::size_t>(width) * height);
  s.target_rgb.resize(s.target.size());
  s.target_blocks.assign(static_cast<std::size_t>(grid_width) * grid_height, Vec{});
  for (std::size_t i = 0; i < s.target.size(); ++i) {
    const std::uint8_t* p = &fitted.rgb[3 * i];
    s.target[i] = lab_vec(p[0], p[1], p[2]);
    s.target_rgb[i] = srgb_vec(p);
    const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
    s.target_blocks[(y / block) * grid_width + x / block] += s.target_rgb[i] * (1 / block_pixels);
  }
}

// F = G(R - T) over the whole grid, separably.
void compute_field(const Search& s, View& view) {
  std::vector<Vec> across(s.rendered.size());
  for (int y = 0; y < grid_height; ++y)
    for (int x = 0; x < grid_width; ++x) {
      Vec sum;
      for (int d = -view.radius; d <= view.radius; ++d) {
        const int xx = x + d;
        if (xx < 0 || xx >= grid_width) continue;
        const int q = y * grid_width + xx;
        sum += (s.rendered[q] - s.target_blocks[q]) * view.kernel[d + max_radius];
      }
      across[y * grid_width + x] = sum;
    }
  view.field.assign(s.rendered.size(), Vec{});
  for (int y = 0; y < grid_height; ++y)
    for (int x = 0; x < grid_width; ++x) {
      Vec sum;
      for (int d = -view.radius; d <= view.radius; ++d) {
        const int yy = y + d;
        if (yy < 0 || yy >= grid_height) continue;
        sum += across[yy * grid_width + x] * view.kernel[d + max_radius];
      }
      view.field[y * grid_width + x] = sum;
    }
}

}  // namespace

PictureScreen picture_to_screen(const Picture& picture, const PictureOptions& options,
                                const GlyphRows& font) {
  Search s;
  s.backgrounds = options.ice ? 16 : 8;
  for (int v = 0; v < 2; ++v) make_view(s.views[v], view_sigma[v], view_weight[v]);
  make_glyphs(s, font);
  for (int c = 0; c < 16; ++c) {
    const Rgb rgb = pc_colour_rgb(c);
    const std::uint8_t bytes[3] = {rgb.r, rgb.g, rgb.b};
    s.palette[c] = srgb_vec(bytes);
    s.palette_lab[c] = lab_vec(rgb.r, rgb.g, rgb.b);
  }
  const Picture fitted = fit_picture(picture, options.fit, width, height);
  prepare_target(s, fitted);

  std::vector<CellSums> sums(screen_cells);
  std::vector<Choice> choices(screen_cells);
  s.rendered.assign(s.target_blocks.size(), Vec{});
  // To begin, each cell the one colour nearest its mean.
  for (int cell = 0; cell < screen_cells; ++cell) {
    sums[cell] = cell_sums(s, cell);
    const Vec mean = sums[cell].all * (1.0f / 128);
    float nearest = std::numeric_limits<float>::max();
    for (int f = 0; f < 16; ++f) {
      const Vec d = s.palette_lab[f] - mean;
      if (d.dot(d) < nearest) nearest = d.dot(d), choices[cell] = {1, f, 0};
    }
    for (int k = 0; k < cell_blocks; ++k)
      s.rendered[block_index(cell, k)] = s.palette[choices[cell].foreground];
  }
  for (View& view : s.views) compute_field(s, view);
  for (int sweep = 0; sweep < sweeps; ++sweep) {
    for (int row = 0; row < screen_rows; ++row) {
      const bool leftwards = (row + sweep) % 2 == 1;
      for (int i = 0; i < screen_columns; ++i) {
        const int cell = row * screen_columns + (leftwards ? screen_columns - 1 - i : i);
        choices[cell] = best_choice(s, cell, sums[cell]);
        apply(s, cell, choices[cell]);
      }
    }
  }

  PictureScreen out;
  out.ice = options.ice;
  out.screen.blink_mode = options.ice ? 0 : 1;
  for (int cell = 0; cell < screen_cells; ++cell) {
    const Choice& c = choices[cell];
    out.screen.cells[2 * cell] = s.glyphs[c.glyph].byte;
    out.screen.cells[2 * cell + 1] = static_cast<std::uint8_t>(c.background << 4 | c.foreground);
  }
  screen_closeness(out.screen, options.ice, fitted, font, out.blurred_psnr, out.plain_psnr);
  return out;
}

}  // namespace korvel::art

// The search for the cells. Each cell is one of nine glyphs in a foreground
// and a background colour; the screen is judged as the eye sees it from a
// distance, blurred, and, more lightly, pixel by pixel, so that edges stay
// where the picture has them. The blurred view is compared on the sRGB
// values the screen shows (as the closeness figure is measured: OKLab there
// loses 2-3 dB of it on dark photographs); the pixels' own colours are
// compared in OKLab, where equal distances look equally different, and in
// sRGB.
//
// The blurred error is kept on a grid of 4 x 4 pixel blocks (a cell is 2 x 4
// of them; a blur of 4 pixels leaves nothing finer). With the blur K, the
// error of the rendering R against the target T is |K(R - T)|^2; changing
// one cell by D changes it by 2 D.F + D.G.D, where G = K'K (a Gaussian of
// 4 * sqrt(2) pixels) and F = G(R - T) is kept up to date as cells change.
// Each cell in turn takes the choice that lowers the whole error most, so a
// cell's error is made up by its neighbours: the error spreads as in error
// diffusion, but towards what the blurred picture needs. Three sweeps, in
// alternating directions, settle it.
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
constexpr int radius = 5;                                                // of G, in blocks

// The glyphs tried, the blank first: a solid dark colour is written as a
// blank on that background.
constexpr std::uint8_t glyph_bytes[] = {0x20, 0xDB, 0xDF, 0xDC, 0xDD, 0xDE, 0xB0, 0xB1, 0xB2};
constexpr int glyph_count = sizeof glyph_bytes;

// How much each pixel's own error counts beside the blurred error: in OKLab
// (the right hue and lightness at each pixel) and in sRGB values (the
// picture's edges where the screen draws them).
constexpr float plain_weight = 0.1f;
constexpr float plain_weight_srgb = 0.25f;
constexpr int sweeps = 3;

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

// What the search knows of a glyph: its coverage of each block of the cell
// (block k is row k / 2, column k % 2), its pixel mask, and the constants of
// its blurred self-overlap.
struct Glyph {
  std::uint8_t byte = 0;
  std::array<float, cell_blocks> cover{};
  std::array<std::uint8_t, 16> rows{};
  int pixels = 0;
  float aa = 0, ab = 0, bb = 0;  // fg.fg, fg.bg and bg.bg weights of D.G.D
};

struct Search {
  std::array<float, 2 * radius + 1> kernel{};                        // G along one axis
  std::array<std::array<float, cell_blocks>, cell_blocks> within{};  // G between a cell's blocks
  std::array<Glyph, glyph_count> glyphs{};
  std::array<Vec, 16> palette{};                    // sRGB values 0-1
  std::array<Vec, 16> palette_lab{};                // OKLab
  std::vector<Vec> target, target_rgb;              // pixel by pixel, in OKLab and in sRGB values
  std::vector<Vec> target_blocks, rendered, field;  // sRGB, on the block grid; field = G(R - T)
  int backgrounds = 8;
};

void make_kernel(Search& s) {
  const double sigma = 4.0 * std::sqrt(2.0) / block;
  double total = 0;
  for (int d = -radius; d <= radius; ++d) total += std::exp(-d * d / (2 * sigma * sigma));
  for (int d = -radius; d <= radius; ++d)
    s.kernel[d + radius] = static_cast<float>(std::exp(-d * d / (2 * sigma * sigma)) / total);
  for (int k = 0; k < cell_blocks; ++k)
    for (int l = 0; l < cell_blocks; ++l)
      s.within[k][l] = s.kernel[k % 2 - l % 2 + radius] * s.kernel[k / 2 - l / 2 + radius];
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
        glyph.cover[(y / block) * 2 + x / block] += 1.0f / (block * block);
      }
    }
    for (int k = 0; k < cell_blocks; ++k) {
      for (int l = 0; l < cell_blocks; ++l) {
        const float w = s.within[k][l], ck = glyph.cover[k], cl = glyph.cover[l];
        glyph.aa += w * ck * cl;
        glyph.ab += w * ck * (1 - cl);
        glyph.bb += w * (1 - ck) * (1 - cl);
      }
    }
  }
}

int block_index(int cell, int k) {
  const int cx = cell % screen_columns, cy = cell / screen_columns;
  return (cy * 4 + k / 2) * grid_width + cx * 2 + k % 2;
}

// Adds G * (the change on one block) to the field.
void spread(Search& s, int q, Vec change) {
  const int qx = q % grid_width, qy = q / grid_width;
  for (int dy = -radius; dy <= radius; ++dy) {
    const int y = qy + dy;
    if (y < 0 || y >= grid_height) continue;
    const float wy = s.kernel[dy + radius];
    for (int dx = -radius; dx <= radius; ++dx) {
      const int x = qx + dx;
      if (x < 0 || x >= grid_width) continue;
      s.field[y * grid_width + x] += change * (wy * s.kernel[dx + radius]);
    }
  }
}

// The sums of the target over each glyph's pixels in a cell, and over all.
struct CellSums {
  std::array<Vec, glyph_count> inside{};
  Vec all;
  std::array<Vec, glyph_count> inside_rgb{};
  Vec all_rgb;
};

CellSums cell_sums(const Search& s, int cell) {
  CellSums sums;
  const int cx = cell % screen_columns, cy = cell / screen_columns;
  for (int y = 0; y < 16; ++y) {
    const Vec* row = &s.target[static_cast<std::size_t>(cy * 16 + y) * width + cx * 8];
    const Vec* rrow = &s.target_rgb[static_cast<std::size_t>(cy * 16 + y) * width + cx * 8];
    for (int x = 0; x < 8; ++x) {
      sums.all += row[x];
      sums.all_rgb += rrow[x];
      for (int g = 0; g < glyph_count; ++g)
        if (s.glyphs[g].rows[y] & (0x80 >> x))
          sums.inside[g] += row[x], sums.inside_rgb[g] += rrow[x];
    }
  }
  return sums;
}

struct Choice {
  int glyph = 1, foreground = 7, background = 0;
};

Choice best_choice(const Search& s, int cell, const CellSums& sums) {
  std::array<Vec, cell_blocks> w{};
  Vec w_total;
  for (int k = 0; k < cell_blocks; ++k) {
    Vec h;
    for (int l = 0; l < cell_blocks; ++l) h += s.rendered[block_index(cell, l)] * s.within[k][l];
    w[k] = s.field[block_index(cell, k)] - h;
    w_total += w[k];
  }
  const float blocks_pixels = block * block;
  Choice best;
  float best_cost = std::numeric_limits<float>::max();
  for (int g = 0; g < glyph_count; ++g) {
    const Glyph& glyph = s.glyphs[g];
    Vec a;
    for (int k = 0; k < cell_blocks; ++k) a += w[k] * glyph.cover[k];
    const Vec outside = sums.all - sums.inside[g];
    constexpr float ps = plain_weight_srgb;
    const Vec p = a * (2 * blocks_pixels) - sums.inside_rgb[g] * (2 * ps);
    const Vec q =
        (w_total - a) * (2 * blocks_pixels) - (sums.all_rgb - sums.inside_rgb[g]) * (2 * ps);
    const Vec pl = sums.inside[g] * (-2 * plain_weight);
    const Vec ql = outside * (-2 * plain_weight);
    const float ff = blocks_pixels * glyph.aa + ps * glyph.pixels;
    const float fb = 2 * blocks_pixels * glyph.ab;
    const float bb = blocks_pixels * glyph.bb + ps * (128 - glyph.pixels);
    const float ffl = plain_weight * glyph.pixels, bbl = plain_weight * (128 - glyph.pixels);
    for (int b = 0; b < s.backgrounds; ++b) {
      const Vec bg = s.palette[b], bgl = s.palette_lab[b];
      const float base = bg.dot(q) + bb * bg.dot(bg) + bgl.dot(ql) + bbl * bgl.dot(bgl);
      for (int f = 0; f < 16; ++f) {
        const Vec fg = s.palette[f], fgl = s.palette_lab[f];
        const float cost =
            base + fg.dot(p) + ff * fg.dot(fg) + fb * fg.dot(bg) + fgl.dot(pl) + ffl * fgl.dot(fgl);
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
    spread(s, q, now - s.rendered[q]);
    s.rendered[q] = now;
  }
}

void prepare_target(Search& s, const Picture& fitted) {
  s.target.resize(static_cast<std::size_t>(width) * height);
  s.target_rgb.resize(s.target.size());
  for (std::size_t i = 0; i < s.target.size(); ++i)
    s.target_rgb[i] = {fitted.rgb[3 * i] / 255.0f, fitted.rgb[3 * i + 1] / 255.0f,
                       fitted.rgb[3 * i + 2] / 255.0f};
  for (std::size_t i = 0; i < s.target.size(); ++i)
    s.target[i] = lab_vec(fitted.rgb[3 * i], fitted.rgb[3 * i + 1], fitted.rgb[3 * i + 2]);
  s.target_blocks.assign(static_cast<std::size_t>(grid_width) * grid_height, Vec{});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = &fitted.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      s.target_blocks[(y / block) * grid_width + x / block] +=
          Vec{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f} * (1.0f / (block * block));
    }
}

// F = G(R - T) over the whole grid, separably.
void compute_field(Search& s) {
  std::vector<Vec> across(s.rendered.size());
  for (int y = 0; y < grid_height; ++y)
    for (int x = 0; x < grid_width; ++x) {
      Vec sum;
      for (int d = -radius; d <= radius; ++d) {
        const int xx = x + d;
        if (xx < 0 || xx >= grid_width) continue;
        const int q = y * grid_width + xx;
        sum += (s.rendered[q] - s.target_blocks[q]) * s.kernel[d + radius];
      }
      across[y * grid_width + x] = sum;
    }
  s.field.assign(s.rendered.size(), Vec{});
  for (int y = 0; y < grid_height; ++y)
    for (int x = 0; x < grid_width; ++x) {
      Vec sum;
      for (int d = -radius; d <= radius; ++d) {
        const int yy = y + d;
        if (yy < 0 || yy >= grid_height) continue;
        sum += across[yy * grid_width + x] * s.kernel[d + radius];
      }
      s.field[y * grid_width + x] = sum;
    }
}

}  // namespace

PictureScreen picture_to_screen(const Picture& picture, const PictureOptions& options,
                                const GlyphRows& font) {
  Search s;
  s.backgrounds = options.ice ? 16 : 8;
  make_kernel(s);
  make_glyphs(s, font);
  for (int c = 0; c < 16; ++c) {
    const Rgb rgb = pc_colour_rgb(c);
    s.palette[c] = {rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f};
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
  compute_field(s);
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

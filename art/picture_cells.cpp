// The search for the cells. Each cell is one of nine glyphs in a foreground
// and a background colour. The screen is judged as the audience sees it from
// the back rows, blurred by 4 pixels; up close, pixel by pixel (in sRGB
// values and, lightly, in OKLab, where equal distances look equally
// different); and by its structural similarity (SSIM) to the picture, which
// is what keeps it from looking like noise: a dither that brings a smooth
// patch's mean right loses it, a half block that follows an edge gains it.
// The blurred view compares the sRGB values the screen shows, as the
// closeness figure is measured (OKLab there loses 2-3 dB of it).
//
// The blurred view is kept on a grid of 4 x 4 pixel blocks (a cell is 2 x 4
// of them; the blur leaves little finer). With the blur K, the error of the
// rendering R against the target T is |K(R - T)|^2; changing one cell by D
// changes it by 2 D.F + D.G.D, where G = K'K (a Gaussian sqrt(2) times as
// wide) and F = G(R - T) is kept up to date as cells change. Each cell in
// turn takes the choice that lowers the whole error most, so a cell's error
// is made up by its neighbours: the error spreads as in error diffusion, but
// towards what the blurred picture needs. Two sweeps, in alternating
// directions, settle that.
//
// Then the refinement: sweeps in which a cell chooses among the few choices
// that cost least as above the one that also does best for SSIM over the
// windows it touches (art/picture_structure.h). How much the close view and
// SSIM count is set sweep by sweep: raised while the screen is short of
// 15.25 dB pixel by pixel or of SSIM 0.22, lowered (down to half their first
// values) while it is past them, so the view from the seats gets what the
// close view can spare.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "art/perceptual.h"
#include "art/picture.h"
#include "art/picture_structure.h"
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

// The blur of the view from the seats, in pixels.
constexpr float view_sigma = 4.0f;
// How much each pixel's own error counts in OKLab (fixed) and in sRGB values
// (to begin with) against the blurred view.
constexpr float plain_weight_lab = 0.05f;
constexpr float first_plain_weight = 0.13f;
constexpr int sweeps = 2;
// The refinement: SSIM's first weight, the choices tried in each cell, the
// sweeps, and what the close view is held to.
constexpr float first_structure_weight = 0.008f;
constexpr int shortlist = 6, solids = 2;
constexpr int refinements = 6;
// The weights never fall below half their first values: a picture that is
// easily close keeps flat areas flat.
constexpr double wanted_ssim = 0.22, wanted_plain_psnr = 15.25;
constexpr float lowest_share = 0.5f;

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

// The blurred view: G along one axis, G between a cell's blocks, and the
// field G(R - T) on the block grid.
struct View {
  int radius = 0;
  std::array<float, 2 * max_radius + 1> kernel{};
  std::array<std::array<float, cell_blocks>, cell_blocks> within{};
  std::vector<Vec> field;
};

// What the search knows of a glyph: its coverage of each block of the cell
// (block k is row k / 2, column k % 2), its pixel mask, and the fg.fg, fg.bg
// and bg.bg weights of D.G.D.
struct Glyph {
  std::uint8_t byte = 0;
  std::array<float, cell_blocks> cover{};
  std::array<std::uint8_t, 16> rows{};
  int pixels = 0;
  float aa = 0, ab = 0, bb = 0;
};

struct Search {
  View view;
  std::array<Glyph, glyph_count> glyphs{};
  std::array<Vec, 16> palette{};             // sRGB values 0-1
  std::array<Vec, 16> palette_lab{};         // OKLab
  float products[16][16] = {};               // of the sRGB values, bg by fg
  std::vector<Vec> target, target_rgb;       // pixel by pixel, in OKLab and in sRGB values
  std::vector<Vec> target_blocks, rendered;  // sRGB, on the block grid
  int backgrounds = 8;
  float plain_weight = first_plain_weight;  // of the sRGB values, pixel by pixel
};

void make_view(View& view, float sigma_pixels) {
  const double sigma = sigma_pixels * std::sqrt(2.0) / block;
  view.radius = std::min(max_radius, static_cast<int>(std::ceil(3 * sigma)));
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
    for (int k = 0; k < cell_blocks; ++k) {
      for (int l = 0; l < cell_blocks; ++l) {
        const float w = s.view.within[k][l], ck = glyph.cover[k], cl = glyph.cover[l];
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

// Adds G * (the change on one block) to the view's field.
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
// of them.
struct CellSums {
  std::array<Vec, glyph_count> inside{}, inside_rgb{};
  Vec all, all_rgb;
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
  return sums;
}

struct Choice {
  int glyph = 1, foreground = 7, background = 0;
};

bool operator==(Choice a, Choice b) {
  return a.glyph == b.glyph && a.foreground == b.foreground && a.background == b.background;
}

// Calls visit(cost, choice) for every choice of the cell: the cost is the
// blurred and the pixel-by-pixel error with the cell so drawn, less a part
// the same for all choices.
template <class Visit>
void each_choice(const Search& s, int cell, const CellSums& sums, Visit&& visit) {
  // W = F - G R_old within the cell.
  std::array<Vec, cell_blocks> w{};
  Vec w_total;
  for (int k = 0; k < cell_blocks; ++k) {
    Vec h;
    for (int l = 0; l < cell_blocks; ++l)
      h += s.rendered[block_index(cell, l)] * s.view.within[k][l];
    w[k] = s.view.field[block_index(cell, k)] - h;
    w_total += w[k];
  }
  for (int g = 0; g < glyph_count; ++g) {
    const Glyph& glyph = s.glyphs[g];
    // The cost is fg.p + bg.q + ff |fg|^2 + fb fg.bg + bb |bg|^2 in sRGB,
    // and the same with pl, ql, ffl and bbl in OKLab.
    const float ps = s.plain_weight;
    Vec p = sums.inside_rgb[g] * (-2 * ps);
    Vec q = (sums.all_rgb - sums.inside_rgb[g]) * (-2 * ps);
    float ff = ps * glyph.pixels, fb = 0, bb = ps * (128 - glyph.pixels);
    Vec a;
    for (int k = 0; k < cell_blocks; ++k) a += w[k] * glyph.cover[k];
    p += a * (2 * block_pixels);
    q += (w_total - a) * (2 * block_pixels);
    ff += block_pixels * glyph.aa;
    fb += 2 * block_pixels * glyph.ab;
    bb += block_pixels * glyph.bb;
    const Vec pl = sums.inside[g] * (-2 * plain_weight_lab);
    const Vec ql = (sums.all - sums.inside[g]) * (-2 * plain_weight_lab);
    const float ffl = plain_weight_lab * glyph.pixels;
    const float bbl = plain_weight_lab * (128 - glyph.pixels);
    // The cost is by_foreground[f] + by_background[b] + fb fg.bg.
    float by_foreground[16], by_background[16];
    for (int f = 0; f < 16; ++f) {
      const Vec fg = s.palette[f], fgl = s.palette_lab[f];
      by_foreground[f] = fg.dot(p) + ff * fg.dot(fg) + fgl.dot(pl) + ffl * fgl.dot(fgl);
      by_background[f] = fg.dot(q) + bb * fg.dot(fg) + fgl.dot(ql) + bbl * fgl.dot(fgl);
    }
    // Each drawing once: a blank in foreground 0, a full block on
    // background 0, and no other glyph in one colour on itself.
    const int backgrounds = g == 1 ? 1 : s.backgrounds, foregrounds = g == 0 ? 1 : 16;
    for (int b = 0; b < backgrounds; ++b) {
      float cost[16];
      for (int f = 0; f < 16; ++f)
        cost[f] = by_foreground[f] + by_background[b] + fb * s.products[b][f];
      for (int f = 0; f < foregrounds; ++f)
        if (g < 2 || f != b) visit(cost[f], Choice{g, f, b});
    }
  }
}

Choice best_choice(const Search& s, int cell, const CellSums& sums) {
  Choice best;
  float best_cost = std::numeric_limits<float>::max();
  each_choice(s, cell, sums, [&](float cost, Choice choice) {
    if (cost < best_cost) best_cost = cost, best = choice;
  });
  return best;
}

void apply(Search& s, int cell, Choice choice) {
  const Glyph& glyph = s.glyphs[choice.glyph];
  const Vec fg = s.palette[choice.foreground], bg = s.palette[choice.background];
  for (int k = 0; k < cell_blocks; ++k) {
    const int q = block_index(cell, k);
    const Vec now = fg * glyph.cover[k] + bg * (1 - glyph.cover[k]);
    spread(s.view, q, now - s.rendered[q]);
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

// One pass of the separable Gaussian over the grid: along each row (step 1,
// 0) or each column (step 0, 1), of the values `at` gives each block.
template <class At>
void gaussian_pass(At at, const View& view, int step_x, int step_y, std::vector<Vec>& out) {
  for (int y = 0; y < grid_height; ++y)
    for (int x = 0; x < grid_width; ++x) {
      Vec sum;
      for (int d = -view.radius; d <= view.radius; ++d) {
        const int xx = x + d * step_x, yy = y + d * step_y;
        if (xx < 0 || xx >= grid_width || yy < 0 || yy >= grid_height) continue;
        sum += at(yy * grid_width + xx) * view.kernel[d + max_radius];
      }
      out[y * grid_width + x] = sum;
    }
}

// F = G(R - T) over the whole grid, separably.
void compute_field(const Search& s, View& view) {
  std::vector<Vec> across(s.rendered.size());
  gaussian_pass([&](int q) { return s.rendered[q] - s.target_blocks[q]; }, view, 1, 0, across);
  view.field.assign(s.rendered.size(), Vec{});
  gaussian_pass([&](int q) { return across[q]; }, view, 0, 1, view.field);
}

DrawnCell drawn_cell(const Search& s, Choice c) {
  DrawnCell d;
  d.rows = s.glyphs[c.glyph].rows.data();
  const Rgb fg = pc_colour_rgb(c.foreground), bg = pc_colour_rgb(c.background);
  d.foreground = {static_cast<float>(fg.r), static_cast<float>(fg.g), static_cast<float>(fg.b)};
  d.background = {static_cast<float>(bg.r), static_cast<float>(bg.g), static_cast<float>(bg.b)};
  return d;
}

// The screen's pixels as the choices draw them (sRGB bytes, 3 a pixel).
std::vector<std::uint8_t> draw_choices(const Search& s, const std::vector<Choice>& choices) {
  std::vector<std::uint8_t> drawn(static_cast<std::size_t>(width) * height * 3);
  for (int cell = 0; cell < screen_cells; ++cell) {
    const DrawnCell d = drawn_cell(s, choices[cell]);
    const int x0 = cell % screen_columns * 8, y0 = cell / screen_columns * 16;
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 8; ++i) {
        const auto& colour = d.rows[j] & (0x80 >> i) ? d.foreground : d.background;
        for (int c = 0; c < 3; ++c)
          drawn[(static_cast<std::size_t>(y0 + j) * width + x0 + i) * 3 + c] =
              static_cast<std::uint8_t>(colour[c]);
      }
  }
  return drawn;
}

// The mean square error pixel by pixel, on 0-1 values.
double plain_error(const StructureField& field) {
  double error = 0;
  for (int c = 0; c < 3; ++c)
    for (std::size_t i = 0; i < field.target[c].size(); ++i) {
      const double d = (field.drawn[c][i] - field.target[c][i]) / 255.0;
      error += d * d;
    }
  return error / (3.0 * width * height);
}

// The factor a weight is changed by between sweeps: above 1 while the
// figure is short of what it should be (`short_by` the ratio, past 1 when
// short), within a factor of 2 either way.
float weight_change(double short_by) {
  if (!(short_by > 0)) return 2;
  return static_cast<float>(std::clamp(short_by * short_by, 0.5, 2.0));
}

void refine(Search& s, const Picture& fitted, const std::vector<CellSums>& sums,
            std::vector<Choice>& choices) {
  StructureField field = make_structure(fitted.rgb, draw_choices(s, choices));
  float structure_weight = first_structure_weight;
  struct Candidate {
    float cost;
    Choice choice;
  };
  std::vector<Candidate> best;
  // The cells to look at in a sweep: all at first, then those near a cell
  // that changed in the sweep before.
  std::vector<char> active(screen_cells, 1), next(screen_cells);
  for (int sweep = 0; sweep < refinements; ++sweep) {
    if (sweep > 0) {
      const double ssim = structure_mean(field), plain = plain_error(field);
      structure_weight = std::max(structure_weight * weight_change(wanted_ssim / ssim),
                                  first_structure_weight * lowest_share);
      s.plain_weight =
          std::max(s.plain_weight * weight_change(plain * std::pow(10.0, wanted_plain_psnr / 10)),
                   first_plain_weight * lowest_share);
    }
    std::fill(next.begin(), next.end(), 0);
    for (int row = 0; row < screen_rows; ++row) {
      const bool leftwards = (row + sweep) % 2 == 1;
      for (int i = 0; i < screen_columns; ++i) {
        const int cell = row * screen_columns + (leftwards ? screen_columns - 1 - i : i);
        if (!active[cell]) continue;
        const Choice now = choices[cell];
        float now_cost = 0;
        best.clear();
        // The cheapest solid cell of each colour (a blank or a full block).
        std::array<Candidate, 16> solid;
        solid.fill({std::numeric_limits<float>::max(), Choice{}});
        each_choice(s, cell, sums[cell], [&](float cost, Choice choice) {
          if (choice == now) now_cost = cost;
          if (choice.glyph < 2) {
            Candidate& c = solid[choice.glyph == 0 ? choice.background : choice.foreground];
            if (cost < c.cost) c = {cost, choice};
          }
          if (static_cast<int>(best.size()) == shortlist) {
            if (cost >= best.back().cost) return;
            best.pop_back();
          }
          const auto at = std::upper_bound(best.begin(), best.end(), cost,
                                           [](float c, const Candidate& k) { return c < k.cost; });
          best.insert(at, {cost, choice});
        });
        // Smooth patches of the picture keep their SSIM only in solid
        // cells, which the blurred view seldom ranks high: the best two
        // are tried too.
        std::partial_sort(solid.begin(), solid.begin() + solids, solid.end(),
                          [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
        for (int k = 0; k < solids; ++k)
          if (std::none_of(best.begin(), best.end(),
                           [&](const Candidate& c) { return c.choice == solid[k].choice; }))
            best.push_back(solid[k]);
        Choice chosen = now;
        double chosen_total = now_cost;
        for (const Candidate& k : best) {
          if (k.choice == now) continue;
          const double total =
              k.cost - structure_weight * structure_change(field, cell, drawn_cell(s, k.choice));
          if (total < chosen_total) chosen_total = total, chosen = k.choice;
        }
        if (chosen == now) continue;
        choices[cell] = chosen;
        apply(s, cell, chosen);
        structure_apply(field, cell, drawn_cell(s, chosen));
        const int cx = cell % screen_columns, cy = cell / screen_columns;
        for (int y = std::max(0, cy - 1); y <= std::min(screen_rows - 1, cy + 1); ++y)
          for (int x = std::max(0, cx - 1); x <= std::min(screen_columns - 1, cx + 1); ++x)
            next[y * screen_columns + x] = 1;
      }
    }
    active.swap(next);
  }
}

}  // namespace

PictureScreen picture_to_screen(const Picture& picture, const PictureOptions& options,
                                const GlyphRows& font) {
  Search s;
  s.backgrounds = options.ice ? 16 : 8;
  make_view(s.view, view_sigma);
  make_glyphs(s, font);
  for (int c = 0; c < 16; ++c) {
    const Rgb rgb = pc_colour_rgb(c);
    const std::uint8_t bytes[3] = {rgb.r, rgb.g, rgb.b};
    s.palette[c] = srgb_vec(bytes);
    s.palette_lab[c] = lab_vec(rgb.r, rgb.g, rgb.b);
  }
  for (int b = 0; b < 16; ++b)
    for (int f = 0; f < 16; ++f) s.products[b][f] = s.palette[b].dot(s.palette[f]);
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
  compute_field(s, s.view);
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
  refine(s, fitted, sums, choices);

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

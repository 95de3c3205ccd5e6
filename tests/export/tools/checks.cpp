#include "tests/export/tools/checks.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "export/png_file.h"
#include "export/vga_font.h"
#include "platform/pc.h"
#include "screen/cp437.h"
#include "terminal_codec/presenter.h"
#include "tests/export/tools/cast_reader.h"
#include "tests/kit/vga_palette.h"

namespace korvel::test {

namespace {

bool read_file(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  bytes = all.str();
  return in.good() || in.eof();
}

bool read_image(const std::string& path, RgbImage& image, std::string& message) {
  std::string bytes, error;
  if (read_file(path, bytes) && decode_png(bytes, image, error)) return true;
  message = path + ": " + (error.empty() ? "cannot be read" : error);
  return false;
}

bool read_cells(const std::string& path, std::string& cells, std::string& message) {
  if (read_file(path, cells) && cells.size() == screen_bytes) return true;
  message = path + ": not 4000 bytes of screen";
  return false;
}

// A pixel as 0xRRGGBB.
int pixel(const RgbImage& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return p[0] << 16 | p[1] << 8 | p[2];
}

// The PC colour of a pixel, by the tests' own VGA table.
int pc_colour_of(int rgb) {
  for (int c = 0; c < 16; ++c) {
    if (test::vga_rgb[c] == rgb) return c;
  }
  return -1;
}

// What a cell should look like: its glyph's pixels lit in fg, the rest bg;
// a blank glyph is all bg.
struct Expected {
  std::uint8_t glyph;
  int fg;
  int bg;
};

Expected expected_cell(const std::string& cells, int i, int blink_mode) {
  const DrawnCell d = drawn_cell(static_cast<std::uint8_t>(cells[2 * i]),
                                 static_cast<std::uint8_t>(cells[2 * i + 1]), blink_mode, true);
  return {d.glyph, d.fg == any_colour ? d.bg : d.fg, d.bg};
}

// The cell read back: which pixels are lit in which colour must be exactly
// what the font's bitmap of the expected glyph says.
bool cell_reads_back(const RgbImage& image, const GlyphSet& glyphs, int cell_width, int i,
                     const Expected& want) {
  const int x0 = (i % screen_columns) * cell_width, y0 = (i / screen_columns) * glyph_height;
  for (int row = 0; row < glyph_height; ++row) {
    unsigned bits = glyphs.rows[want.glyph][row];
    if (cell_width == 9)
      bits = (bits << 1) | ((want.glyph >= 0xC0 && want.glyph <= 0xDF) ? bits & 1 : 0);
    for (int column = 0; column < cell_width; ++column) {
      const bool lit = (bits >> (cell_width - 1 - column)) & 1;
      if (pc_colour_of(pixel(image, x0 + column, y0 + row)) != (lit ? want.fg : want.bg))
        return false;
    }
  }
  return true;
}

int first_wrong_cell(const RgbImage& image, const GlyphSet& glyphs, int cell_width,
                     const std::string& cells, int blink_mode) {
  for (int i = 0; i < screen_cells; ++i) {
    if (!cell_reads_back(image, glyphs, cell_width, i, expected_cell(cells, i, blink_mode)))
      return i;
  }
  return -1;
}

}  // namespace

int check_same_image(const std::string& a, const std::string& b, std::string& message) {
  RgbImage first, second;
  if (!read_image(a, first, message) || !read_image(b, second, message)) return 2;
  if (first.width != second.width || first.height != second.height) {
    message = a + " and " + b + " differ in size";
    return 1;
  }
  long differing = 0;
  for (int y = 0; y < first.height; ++y) {
    for (int x = 0; x < first.width; ++x) differing += !(pixel(first, x, y) == pixel(second, x, y));
  }
  message = std::to_string(differing) + " pixels differ between " + a + " and " + b;
  return differing == 0 ? 0 : 1;
}

namespace {

// How bit 7 shows on a snapshot: NAME.mode beside NAME.cells says, "blink"
// or "bright"; -1 when there is none.
int mode_beside(const std::string& cells_path) {
  const std::size_t dot = cells_path.rfind('.');
  std::string text;
  if (dot == std::string::npos || !read_file(cells_path.substr(0, dot) + ".mode", text)) return -1;
  if (text.rfind("blink", 0) == 0) return 1;
  if (text.rfind("bright", 0) == 0) return 0;
  return -1;
}

}  // namespace

// The image must read back as the cells all through, in the blink mode the
// snapshot's NAME.mode names (either mode, all through, without one).
int check_png_cells(const std::string& png, const std::string& cells_path, int cell_width,
                    std::string& message) {
  RgbImage image;
  std::string cells, error;
  GlyphSet glyphs;
  if (!read_image(png, image, message) || !read_cells(cells_path, cells, message)) return 2;
  if (!load_glyphs(default_vga_font, glyphs, error)) return message = error, 2;
  if (image.width != screen_columns * cell_width || image.height != screen_rows * glyph_height) {
    message = png + ": the size is not that of 80 x 25 cells";
    return 1;
  }
  const int mode = mode_beside(cells_path);
  const int blinking =
      mode == 0 ? screen_cells : first_wrong_cell(image, glyphs, cell_width, cells, 1);
  const int bright =
      mode == 1 ? screen_cells : first_wrong_cell(image, glyphs, cell_width, cells, 0);
  if (blinking < 0 || bright < 0) return 0;
  const int cell = std::min(blinking, bright);
  message = png + ": cell at row " + std::to_string(cell / 80 + 1) + ", column " +
            std::to_string(cell % 80 + 1) + " does not read back as " + cells_path;
  return 1;
}

// What a cell shows a pixel in from its top-left corner, where glyphs
// other than the left and upper blocks leave the background; -1 for the
// shades, whose pattern may or may not be lit there.
int corner_colour(std::uint8_t character, std::uint8_t attribute, int blink_mode) {
  const DrawnCell d = drawn_cell(character, attribute, blink_mode, true);
  if (d.glyph >= 0xB0 && d.glyph <= 0xB2) return -1;
  const bool lit = d.glyph == 0xDB || d.glyph == 0xDF || d.glyph == 0xDD;
  return lit && d.fg != any_colour ? d.fg : d.bg;
}

// A screenshot of a player's terminal (80 x 25 cells of any size, drawn in
// the browser's own font): each cell's background stands where the cells
// say, in the VGA colours.
int check_player_shot(const std::string& png, const std::string& cells_path, std::string& message) {
  RgbImage image;
  std::string cells;
  if (!read_image(png, image, message) || !read_cells(cells_path, cells, message)) return 2;
  if (image.width < 2 * screen_columns || image.height < 2 * screen_rows) {
    message = png + ": too small for 80 x 25 cells";
    return 1;
  }
  const int mode = mode_beside(cells_path) == 0 ? 0 : 1;
  const double cell_w = image.width / 80.0, cell_h = image.height / 25.0;
  int checked = 0, wrong = 0, first = -1;
  for (int i = 0; i < screen_cells; ++i) {
    const int want = corner_colour(static_cast<std::uint8_t>(cells[2 * i]),
                                   static_cast<std::uint8_t>(cells[2 * i + 1]), mode);
    if (want < 0) continue;
    const int x = static_cast<int>((i % 80) * cell_w) + 1,
              y = static_cast<int>((i / 80) * cell_h) + 1;
    ++checked;
    if (pc_colour_of(pixel(image, x, y)) != want) {
      ++wrong;
      if (first < 0) first = i;
    }
  }
  message = png + ": " + std::to_string(wrong) + " of " + std::to_string(checked) +
            " cells not in their colour";
  if (first >= 0)
    message += ", the first at row " + std::to_string(first / 80 + 1) + ", column " +
               std::to_string(first % 80 + 1);
  return wrong == 0 && checked > 0 ? 0 : 1;
}

}  // namespace korvel::test

#include "export/screen_image.h"

#include <gtest/gtest.h>

#include "export/png_file.h"
#include "export/vga_font.h"
#include "screen/palette.h"  // the Rgb type; the colours are the tests' own
#include "tests/kit/vga_palette.h"

namespace korvel::test {
namespace {

const GlyphSet& vga_glyphs() {
  static GlyphSet glyphs;
  static bool loaded = [] {
    std::string error;
    bool ok = load_glyphs(default_vga_font, glyphs, error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }();
  (void)loaded;
  return glyphs;
}

// A VGA colour from the tests' own table, as the image holds it.
Rgb vga(int colour) {
  const int rgb = test::vga_rgb[colour];
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
          static_cast<std::uint8_t>(rgb)};
}

Rgb pixel_at(const RgbImage& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return {p[0], p[1], p[2]};
}

// One cell set on an otherwise black screen.
Screen screen_with(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  Screen screen;
  screen.cells[2 * (row * 80 + column)] = character;
  screen.cells[2 * (row * 80 + column) + 1] = attribute;
  return screen;
}

TEST(VgaFont, GlyphsHaveTheVgaShapes) {
  const GlyphSet& glyphs = vga_glyphs();
  // The full block fills the cell; the VGA's half blocks split it after the
  // seventh row; the blank and byte 0 are empty; 'A' leaves the top two and
  // the bottom four rows free.
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(glyphs.rows[0xDB][row], 0xFF) << row;
    EXPECT_EQ(glyphs.rows[0xDF][row], row < 7 ? 0xFF : 0x00) << row;
    EXPECT_EQ(glyphs.rows[0xDC][row], row < 7 ? 0x00 : 0xFF) << row;
    EXPECT_EQ(glyphs.rows['A'][row] != 0, row >= 2 && row < 12) << row;
    EXPECT_EQ(glyphs.rows[' '][row], 0x00);
    EXPECT_EQ(glyphs.rows[0x00][row], 0x00);
  }
  // A horizontal line runs through the whole width of its rows.
  int full_rows = 0;
  for (int row = 0; row < 16; ++row) full_rows += glyphs.rows[0xC4][row] == 0xFF;
  EXPECT_GE(full_rows, 1);
}

TEST(VgaFont, AFileThatIsNoFontIsRefused) {
  GlyphSet glyphs;
  std::string error;
  EXPECT_FALSE(load_glyphs("/etc/hostname", glyphs, error));
  EXPECT_NE(error.find("/etc/hostname"), std::string::npos);
  EXPECT_FALSE(load_glyphs("/nonexistent/font.ttf", glyphs, error));
}

TEST(ScreenImage, CellsLandOnTheirPixelsInTheVgaColours) {
  const RgbImage image = draw_screen(screen_with(24, 79, 0xDB, 0x1E), vga_glyphs(), 8);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  EXPECT_EQ(pixel_at(image, 632, 384), vga(14));  // the block, in yellow
  EXPECT_EQ(pixel_at(image, 639, 399), vga(14));
  EXPECT_EQ(pixel_at(image, 631, 399), vga(0));  // the cell before it
  EXPECT_EQ(pixel_at(image, 639, 383), vga(0));  // the row above
  const RgbImage blank = draw_screen(screen_with(0, 0, ' ', 0x4F), vga_glyphs(), 8);
  EXPECT_EQ(pixel_at(blank, 3, 7), vga(4));
}

TEST(ScreenImage, NineDotCellsRepeatTheLastColumnOfLineDrawingOnly) {
  struct Case {
    std::uint8_t glyph;
    bool ninth_lit;
  } cases[] = {{0xC4, true},  {0xDB, true}, {0xC0, true}, {0xDF, true},
               {0xB1, false}, {0xB2, false}};  // the shades reach the eighth column too
  for (const Case& c : cases) {
    const RgbImage image = draw_screen(screen_with(0, 1, c.glyph, 0x0F), vga_glyphs(), 9);
    ASSERT_EQ(image.width, 720);
    int lit_eighth = 0, lit_ninth = 0;
    for (int y = 0; y < 16; ++y) {
      const bool eighth = pixel_at(image, 9 + 7, y) == vga(15);
      const bool ninth = pixel_at(image, 9 + 8, y) == vga(15);
      lit_eighth += eighth;
      lit_ninth += ninth;
      if (c.ninth_lit) {
        EXPECT_EQ(ninth, eighth) << int(c.glyph) << " row " << y;
      }
    }
    EXPECT_GT(lit_eighth, 0) << int(c.glyph);
    EXPECT_EQ(lit_ninth > 0, c.ninth_lit) << int(c.glyph);
  }
}

TEST(ScreenImage, BitSevenBlinksOrBrightensTheBackground) {
  struct Case {
    int blink_mode;
    bool blink_on;
    Rgb glyph_pixel;
    Rgb background;
  } cases[] = {
      {1, true, vga(14), vga(1)},
      {1, false, vga(1), vga(1)},
      {0, true, vga(14), vga(9)},
      {0, false, vga(14), vga(9)},
  };
  for (const Case& c : cases) {
    Screen screen = screen_with(0, 0, 0xDB, 0x9E);
    screen.cells[3] = 0x9E;  // the next cell, blank, shows the background
    screen.blink_mode = c.blink_mode;
    const RgbImage image = draw_screen(screen, vga_glyphs(), 8, c.blink_on);
    EXPECT_EQ(pixel_at(image, 4, 8), c.glyph_pixel) << c.blink_mode << c.blink_on;
    EXPECT_EQ(pixel_at(image, 12, 8), c.background) << c.blink_mode << c.blink_on;
  }
}

TEST(PngFile, ImagesComeBackFromTheirBytes) {
  const RgbImage image = draw_screen(screen_with(3, 5, 'K', 0x2C), vga_glyphs(), 9);
  std::string bytes, error;
  ASSERT_TRUE(encode_png(image, bytes, error)) << error;
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  RgbImage back;
  ASSERT_TRUE(decode_png(bytes, back, error)) << error;
  EXPECT_EQ(back.width, 720);
  EXPECT_EQ(back.height, 400);
  EXPECT_EQ(back.pixels, image.pixels);
  EXPECT_FALSE(decode_png(bytes.substr(0, 100), back, error));
  EXPECT_FALSE(decode_png("not a picture", back, error));
  EXPECT_FALSE(error.empty());
}

// Screens go out with a palette; an image of more colours than a palette
// holds must still come back whole. Both through every colour boundary.
TEST(PngFile, PalettesAndFullColourBothComeBackExactly) {
  struct Case {
    int colours;
    bool palette;
  };
  for (const Case c : {Case{16, true}, Case{256, true}, Case{257, false}, Case{4096, false}}) {
    RgbImage image;
    image.width = 64;
    image.height = 64;
    for (int i = 0; i < image.width * image.height; ++i) {
      const int colour = (i * 7) % c.colours;
      image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(colour & 0xFF),
                                               static_cast<std::uint8_t>(colour >> 8), 0x55});
    }
    std::string bytes, error;
    ASSERT_TRUE(encode_png(image, bytes, error)) << error;
    // The IHDR's colour type: 3 for a palette, 2 for RGB.
    EXPECT_EQ(bytes[25], c.palette ? 3 : 2) << c.colours;
    RgbImage back;
    ASSERT_TRUE(decode_png(bytes, back, error)) << error;
    EXPECT_EQ(back.pixels, image.pixels) << c.colours;
  }
}

}  // namespace
}  // namespace korvel::test

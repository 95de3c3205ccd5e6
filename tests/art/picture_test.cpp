// The picture converter: how a picture is fitted to the screen, and the
// cells it chooses where the answer is known.
#include "art/picture.h"

#include <gtest/gtest.h>

#include "export/vga_font.h"
#include "screen/palette.h"

namespace korvel::test {
using namespace korvel::art;
namespace {

// Pixels are packed as three bytes each, row after row without padding, which is the layout
// pixel() indexes.
Picture filled(int width, int height, Rgb colour) {
  Picture picture;
  picture.width = width, picture.height = height;
  for (int i = 0; i < width * height; ++i)
    picture.rgb.insert(picture.rgb.end(), {colour.r, colour.g, colour.b});
  return picture;
}

// Does no bounds check: x and y must lie inside the picture.
Rgb pixel(const Picture& picture, int x, int y) {
  const std::uint8_t* p = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
  return {p[0], p[1], p[2]};
}

// A picture whose left half is red and right half green, 40 x 10.
Picture halves() {
  Picture picture = filled(40, 10, {255, 0, 0});
  for (int y = 0; y < 10; ++y)
    for (int x = 20; x < 40; ++x)
      picture.rgb[(y * 40 + x) * 3] = 0, picture.rgb[(y * 40 + x) * 3 + 1] = 255;
  return picture;
}

TEST(PictureFit, CoverCutsTheMiddleContainAddsBlackBarsStretchKeepsAll) {
  // 40 x 10 onto 20 x 10: cover keeps the middle 20 x 5 (10 red, 10 green
  // source columns), contain a 20 x 5 band on black, stretch all of it.
  const Picture cover = fit_picture(halves(), PictureFit::cover, 20, 10);
  // The middle 20 source columns are 10 to 29 and the colours meet at 20, so the two corners lie
  // well inside red and green.
  EXPECT_EQ(pixel(cover, 0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(cover, 19, 9), (Rgb{0, 255, 0}));
  const Picture contain = fit_picture(halves(), PictureFit::contain, 20, 10);
  // The band is five rows high and centred in ten, so rows 0 and 9 fall in the bars and row 5 in
  // the picture.
  EXPECT_EQ(pixel(contain, 5, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(pixel(contain, 5, 9), (Rgb{0, 0, 0}));
  EXPECT_EQ(pixel(contain, 2, 5), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(contain, 17, 5), (Rgb{0, 255, 0}));
  const Picture stretch = fit_picture(halves(), PictureFit::stretch, 20, 10);
  EXPECT_EQ(pixel(stretch, 0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(stretch, 19, 0), (Rgb{0, 255, 0}));
  // A cover cut of a tall picture takes its middle rows.
  Picture tall = filled(10, 40, {0, 0, 255});
  // The cut keeps source rows 15 to 24, which puts row 20 at output row 5. Only that row has any
  // red, so finding it there and not at row 0 shows where the cut begins.
  for (int x = 0; x < 10; ++x) tall.rgb[(20 * 10 + x) * 3] = 200;  // row 20 shows
  const Picture cut = fit_picture(tall, PictureFit::cover, 10, 10);
  EXPECT_GT(pixel(cut, 3, 5).r, 0);
  EXPECT_EQ(pixel(cut, 3, 0).r, 0);
}

TEST(PictureFit, TinyAndEmptyPictures) {
  const Picture one = fit_picture(filled(1, 1, {10, 20, 30}), PictureFit::cover, 640, 400);
  EXPECT_EQ(pixel(one, 0, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(pixel(one, 639, 399), (Rgb{10, 20, 30}));
  // With no pixels to scale, the result still has the full size asked for, all black.
  const Picture none = fit_picture(Picture{}, PictureFit::contain, 8, 8);
  EXPECT_EQ(none.rgb, std::vector<std::uint8_t>(8 * 8 * 3, 0));
}

class PictureCells : public ::testing::Test {
 protected:
  // Runs once for the suite, so the font is loaded a single time and the tests only read it. A
  // failed load is not an error here; SetUp turns it into a skip of each test.
  static void SetUpTestSuite() {
    std::string error;
    loaded = load_glyphs(default_vga_font, glyphs, error);
  }
  void SetUp() override {
    if (!loaded)
      GTEST_SKIP() << "the VGA font " << default_vga_font << " is not installed (fonts-pc)";
  }
  static inline GlyphSet glyphs;
  static inline bool loaded = false;
};

TEST_F(PictureCells, APaletteColourIsDrawnInThatColourExactly) {
  for (int colour : {0, 1, 6, 9, 14, 15}) {
    SCOPED_TRACE(colour);
    const PictureScreen out =
        picture_to_screen(filled(64, 40, pc_colour_rgb(colour)), {}, glyphs.rows);
    // 60 dB allows a mean squared error of about 0.065 on the 0 to 255 scale, so hardly a pixel
    // may be off.
    EXPECT_GE(out.plain_psnr, 60);
    EXPECT_GE(out.blurred_psnr, 60);
  }
}

TEST_F(PictureCells, OnlyTheBlockAndShadeGlyphsAndEightBackgroundsWithoutIce) {
  // Red rises and green falls along x while blue climbs by 16 a row, so the picture calls for many
  // mixed colours and not just palette ones.
  Picture ramp = filled(256, 16, {});
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 16; ++y) {
      std::uint8_t* p = &ramp.rgb[(y * 256 + x) * 3];
      p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(255 - x),
      p[2] = static_cast<std::uint8_t>(y * 16);
    }
  for (bool ice : {false, true}) {
    const PictureScreen out = picture_to_screen(ramp, {PictureFit::stretch, ice}, glyphs.rows);
    bool bright_background = false;
    for (int cell = 0; cell < screen_cells; ++cell) {
      const std::uint8_t character = out.screen.cells[2 * cell];
      EXPECT_TRUE(character == 0x20 || character == 0xDB ||
                  (character >= 0xDC && character <= 0xDF) ||
                  (character >= 0xB0 && character <= 0xB2))
          << int(character);
      // Bit 7 of the attribute is the bright half of the backgrounds. One such cell is enough to
      // set the flag: without ice none may appear, and with ice at least one must.
      bright_background |= (out.screen.cells[2 * cell + 1] & 0x80) != 0;
    }
    EXPECT_EQ(bright_background, ice);
    // Only the blurred measure is checked, since a shade glyph matches a mixed colour on average
    // and not pixel by pixel.
    EXPECT_GE(out.blurred_psnr, 22);
  }
}

TEST_F(PictureCells, AnEdgeBetweenCellsStaysSharp) {
  // Black above, white below, the edge at pixel row 200: the boundary
  // between cell rows 12 and 13 (200 / 16 = 12.5): half blocks or a clean cut.
  Picture edge = filled(640, 400, {0, 0, 0});
  // Counts pixels, not bytes, from the first one of row 200 to the end.
  for (int i = 200 * 640; i < 640 * 400; ++i)
    edge.rgb[3 * i] = edge.rgb[3 * i + 1] = edge.rgb[3 * i + 2] = 255;
  const PictureScreen out = picture_to_screen(edge, {}, glyphs.rows);
  EXPECT_GE(out.plain_psnr, 25);
  // Cell rows 5 and 20 cover pixel rows 80 to 95 and 320 to 335, far from the edge at 200. The ten
  // columns at either side are left out.
  for (int column = 10; column < 70; ++column) {
    const std::uint8_t top = out.screen.cells[2 * (5 * 80 + column) + 1],
                       bottom = out.screen.cells[2 * (20 * 80 + column) + 1];
    const std::uint8_t top_char = out.screen.cells[2 * (5 * 80 + column)],
                       bottom_char = out.screen.cells[2 * (20 * 80 + column)];
    // Far from the edge: black and white, nothing mixed in.
    EXPECT_TRUE(top_char == 0x20 ? (top >> 4) == 0 : top_char == 0xDB && (top & 15) == 0) << column;
    // White is colour 15, expected as a full block in that foreground. Black above may be either a
    // space on background 0 or a full block in foreground 0.
    EXPECT_TRUE(bottom_char == 0xDB && (bottom & 15) == 15) << column;
  }
}

TEST(PictureFitNames, RoundTrip) {
  for (PictureFit fit : {PictureFit::cover, PictureFit::contain, PictureFit::stretch}) {
    PictureFit back = PictureFit::stretch;
    ASSERT_TRUE(fit_from_name(fit_name(fit), back));
    EXPECT_EQ(back, fit);
  }
  PictureFit unchanged = PictureFit::contain;
  // An unknown name is reported by the return value, not mapped to some default fit.
  EXPECT_FALSE(fit_from_name("fill", unchanged));
}

}  // namespace
}  // namespace korvel::test

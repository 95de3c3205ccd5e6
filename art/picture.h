// Photographs and drawings as a screen of code page 437 cells: each 8 x 16
// cell becomes one of the block and shade glyphs (blank, full, upper, lower,
// left and right half, light, medium and dark shade) in a foreground and a
// background colour of the VGA palette, chosen so that the screen looks like
// the picture from the audience's seats.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "art/import.h"

namespace korvel::art {

// A decoded picture: 8-bit sRGB, 3 bytes a pixel, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// How the picture is brought to the screen's 640 x 400 pixels (square).
enum class PictureFit {
  cover,    // fills the screen, the middle kept, what sticks out cut
  contain,  // the whole picture, black bars where its shape leaves room
  stretch,  // fills the screen, the picture's shape given up
};

struct PictureOptions {
  PictureFit fit = PictureFit::cover;
  bool ice = false;  // 16 background colours (attribute bit 7 a bright background)
};

// The glyphs as the screen draws them: 16 pixel rows of each character
// byte, bit 7 the leftmost pixel (the layout of export/vga_font.h's
// GlyphSet::rows, read from the VGA font).
using GlyphRows = std::uint8_t[256][16];

struct PictureScreen {
  Screen screen{};
  bool ice = false;
  // How close the cells come to the picture fitted to 640 x 400, in dB of
  // PSNR over the sRGB values: after a Gaussian blur of 4 pixels (what the
  // eye sees from a few metres), and pixel by pixel.
  double blurred_psnr = 0;
  double plain_psnr = 0;
};

// The pixel size the screen's cells cover.
inline constexpr int picture_screen_width = 640;
inline constexpr int picture_screen_height = 400;

// The picture scaled to width x height by `fit` (areas averaged when it
// shrinks, pixels interpolated when it grows). An empty picture gives black.
Picture fit_picture(const Picture& picture, PictureFit fit, int width, int height);

// The cells that draw the picture. The glyph rows must hold the VGA font's
// drawings of the block and shade characters: the choice is judged as they
// will be drawn.
PictureScreen picture_to_screen(const Picture& picture, const PictureOptions& options,
                                const GlyphRows& glyphs);

// The closeness figures of a screen drawn with the glyphs against a
// 640 x 400 picture (blink off; bit 7 a bright background when `ice`).
void screen_closeness(const Screen& screen, bool ice, const Picture& fitted,
                      const GlyphRows& glyphs, double& blurred_psnr, double& plain_psnr);

// "cover", "contain", "stretch".
const char* fit_name(PictureFit fit);
// False when the name is none of them.
bool fit_from_name(const char* name, PictureFit& fit);

}  // namespace korvel::art

/*
 * Turns text into large block letters on a canvas, working from a constant table of 5 x 5 bitmaps.
 * Drawing goes letter by letter: the bitmap is looked up, each text row is split into two half
 * rows, and the pair of lit states picks the block character. The measuring functions use the same
 * pixel arithmetic as the drawing, so a caller can place lettering before drawing it.
 */
#include "examples/generator/deck_font.h"

namespace korvel::demo {

namespace {

// Each row string needs glyph_size characters, because lit indexes it without checking its length.
struct Glyph {
  char letter;
  const char* rows[glyph_size];
};

// clang-format off
constexpr Glyph font[] = {
  {'A', {".###.", "#...#", "#####", "#...#", "#...#"}},
  {'B', {"####.", "#...#", "####.", "#...#", "####."}},
  {'C', {".####", "#....", "#....", "#....", ".####"}},
  {'D', {"####.", "#...#", "#...#", "#...#", "####."}},
  {'E', {"#####", "#....", "####.", "#....", "#####"}},
  {'F', {"#####", "#....", "####.", "#....", "#...."}},
  {'G', {".####", "#....", "#..##", "#...#", ".###."}},
  {'H', {"#...#", "#...#", "#####", "#...#", "#...#"}},
  {'I', {"#####", "..#..", "..#..", "..#..", "#####"}},
  {'J', {"..###", "...#.", "...#.", "#..#.", ".##.."}},
  {'K', {"#...#", "#..#.", "###..", "#..#.", "#...#"}},
  {'L', {"#....", "#....", "#....", "#....", "#####"}},
  {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
  {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#"}},
  {'O', {".###.", "#...#", "#...#", "#...#", ".###."}},
  {'P', {"####.", "#...#", "####.", "#....", "#...."}},
  {'Q', {".###.", "#...#", "#.#.#", "#..#.", ".##.#"}},
  {'R', {"####.", "#...#", "####.", "#..#.", "#...#"}},
  {'S', {".####", "#....", ".###.", "....#", "####."}},
  {'T', {"#####", "..#..", "..#..", "..#..", "..#.."}},
  {'U', {"#...#", "#...#", "#...#", "#...#", ".###."}},
  {'V', {"#...#", "#...#", "#...#", ".#.#.", "..#.."}},
  {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
  {'X', {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
  {'Y', {"#...#", ".#.#.", "..#..", "..#..", "..#.."}},
  {'Z', {"#####", "...#.", "..#..", ".#...", "#####"}},
  {'0', {".###.", "#..##", "#.#.#", "##..#", ".###."}},
  {'1', {"..#..", ".##..", "..#..", "..#..", ".###."}},
  {'2', {"####.", "....#", ".###.", "#....", "#####"}},
  {'3', {"####.", "....#", ".###.", "....#", "####."}},
  {'4', {"#...#", "#...#", "#####", "....#", "....#"}},
  {'5', {"#####", "#....", "####.", "....#", "####."}},
  {'6', {".###.", "#....", "####.", "#...#", ".###."}},
  {'7', {"#####", "....#", "...#.", "..#..", "..#.."}},
  {'8', {".###.", "#...#", ".###.", "#...#", ".###."}},
  {'9', {".###.", "#...#", ".####", "....#", ".###."}},
  {'!', {"..#..", "..#..", "..#..", ".....", "..#.."}},
  {'-', {".....", ".....", "#####", ".....", "....."}},
  {' ', {".....", ".....", ".....", ".....", "....."}},
};
// clang-format on

// Whether half row `half` of pixel column x is lit.
bool lit(const char* const* pixels, int x, int half, int height) {
  // At height 1 a letter has 5 half rows but fills 3 text rows, so half row 5 gives y = 5, past
  // the bitmap, and counts as unlit.
  int y = half / height;
  return y < glyph_size && pixels[y][x] == '#';
}

// Expects at least one lit half; draw_glyph skips cells with none before calling.
std::uint8_t half_block(bool upper, bool lower) {
  if (upper && lower) return full_block;
  return upper ? upper_half : lower_half;
}

void draw_glyph(Canvas& canvas, int column, int row, char letter, PixelSize pixel,
                std::uint8_t colour) {
  const char* const* pixels = glyph_rows(letter);
  for (int y = 0; y < lettering_rows(pixel); ++y) {
    for (int x = 0; x < glyph_size; ++x) {
      bool upper = lit(pixels, x, 2 * y, pixel.height);
      bool lower = lit(pixels, x, 2 * y + 1, pixel.height);
      if (!upper && !lower) continue;
      // A wide pixel repeats its block: at width 2, x = 3 covers column + 6 and column + 7.
      for (int s = 0; s < pixel.width; ++s) {
        put(canvas, column + x * pixel.width + s, row + y, half_block(upper, lower), colour);
      }
    }
  }
}

}  // namespace

const char* const* glyph_rows(char letter) {
  for (const Glyph& glyph : font) {
    if (glyph.letter == letter) return glyph.rows;
  }
  // The recursion ends because the table has an entry for the blank; removing that entry would
  // make it endless.
  return glyph_rows(' ');
}

// Rounds an odd number of half rows up: height 1 gives (5 + 1) / 2 = 3 rows, height 2 gives (10 +
// 1) / 2 = 5.
int lettering_rows(PixelSize pixel) { return (glyph_size * pixel.height + 1) / 2; }

int lettering_width(std::string_view text, PixelSize pixel) {
  if (text.empty()) return 0;
  int count = static_cast<int>(text.size());
  // Two letters at width 2 take (2 * 5 + 2 - 1) * 2 = 22 columns.
  return (count * glyph_size + count - 1) * pixel.width;
}

void draw_lettering(Canvas& canvas, int column, int row, std::string_view text, PixelSize pixel,
                    const std::uint8_t* colours, int count) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // count is a divisor here, so it must be above zero.
    draw_glyph(canvas, column, row, text[i], pixel, colours[i % count]);
    column += (glyph_size + 1) * pixel.width;
  }
}

}  // namespace korvel::demo

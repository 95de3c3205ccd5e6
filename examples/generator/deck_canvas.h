// A background screen under construction: 80 x 25 cells of character and
// attribute, the layout a .DEB file stores after its 7-byte header.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/screen.h"

namespace korvel::demo {

inline constexpr int columns = 80;
inline constexpr int rows = 25;

// The screen value every tool holds; its blink mode is not stored in a .DEB.
using Canvas = Screen;

// Corners counted from 1, both inclusive.
struct Rect {
  int left;
  int top;
  int right;
  int bottom;
};

enum class FrameStyle { single, double_line };

// Code page 437 characters the designs are drawn with.
inline constexpr std::uint8_t shade_light = 0xB0;
inline constexpr std::uint8_t shade_medium = 0xB1;
inline constexpr std::uint8_t shade_dark = 0xB2;
inline constexpr std::uint8_t full_block = 0xDB;
inline constexpr std::uint8_t lower_half = 0xDC;
inline constexpr std::uint8_t upper_half = 0xDF;

constexpr std::uint8_t attr(int foreground, int background) {
  return static_cast<std::uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F));
}

void clear(Canvas& canvas, std::uint8_t character, std::uint8_t attribute);
// Cells outside the screen are dropped, so designs may run off its edges.
void put(Canvas& canvas, int column, int row, std::uint8_t character, std::uint8_t attribute);
void set_attribute(Canvas& canvas, int column, int row, std::uint8_t attribute);
std::uint8_t character_at(const Canvas& canvas, int column, int row);
std::uint8_t attribute_at(const Canvas& canvas, int column, int row);

void fill(Canvas& canvas, Rect area, std::uint8_t character, std::uint8_t attribute);
void frame(Canvas& canvas, Rect area, FrameStyle style, std::uint8_t attribute);
void text(Canvas& canvas, int column, int row, std::string_view bytes, std::uint8_t attribute);
// Darkens the cells two columns right and one row below the area, keeping
// their characters, as a pop-up's shadow.
void shadow(Canvas& canvas, Rect area);

// Shading from colour `from` to colour `to` over four steps (full, dark,
// medium, light); step 4 is plain `to`. One of the two should be 0-7, since
// only those can stand as a background without bit 7.
void blend_cell(Canvas& canvas, int column, int row, int from, int to, int step);
// Rows top..bottom blend through the colours, `rows_per_colour` apart.
void vertical_gradient(Canvas& canvas, int top, const int* colours, int count, int rows_per_colour);

}  // namespace korvel::demo

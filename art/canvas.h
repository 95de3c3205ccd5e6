// A picture of code page 437 character cells as the ANSI-art editors keep it:
// a fixed width, rows added downwards as the art reaches them.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel::art {

// What a cell holds before anything is drawn on it: a blank, grey on black.
inline constexpr std::uint8_t blank_character = 0x20;
inline constexpr std::uint8_t blank_attribute = 0x07;

// The widest and tallest picture read: wide enough for every editor's
// canvas, small enough that no file can make the reader take much memory.
inline constexpr int max_width = 1024;
inline constexpr int max_cells = 4 << 20;

struct Cell {
  std::uint8_t character = blank_character;
  std::uint8_t attribute = blank_attribute;
  bool operator==(const Cell&) const = default;
};

struct Canvas {
  int width = 80;
  int height = 0;
  std::vector<Cell> cells;  // width x height, row by row
  bool operator==(const Canvas&) const = default;
};

// The tallest the canvas may grow at its width.
int max_height(const Canvas& canvas);

// A blank cell outside what has been drawn.
Cell cell_at(const Canvas& canvas, int column, int row);

// Grows the canvas down to the row. False, and nothing drawn, when the cell
// lies outside the width or beyond max_height.
bool put_cell(Canvas& canvas, int column, int row, Cell cell);

// Adds blank rows until the canvas is that tall (within max_height).
void grow_to(Canvas& canvas, int height);

}  // namespace korvel::art

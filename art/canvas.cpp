/*
 * Stores the picture as one vector in row order and grows it downwards on demand. The index row *
 * width + column holds only while the width stays unchanged after the first growth.
 */
#include "art/canvas.h"

#include <algorithm>

namespace korvel::art {

// A width below 1 counts as 1 to avoid dividing by zero. At 80 columns the limit is 4194304 / 80 =
// 52428 rows.
int max_height(const Canvas& canvas) { return max_cells / std::max(canvas.width, 1); }

Cell cell_at(const Canvas& canvas, int column, int row) {
  if (column < 0 || row < 0 || column >= canvas.width || row >= canvas.height) return Cell{};
  return canvas.cells[static_cast<std::size_t>(row) * canvas.width + column];
}

void grow_to(Canvas& canvas, int height) {
  height = std::min(height, max_height(canvas));
  if (height <= canvas.height) return;
  canvas.height = height;
  canvas.cells.resize(static_cast<std::size_t>(height) * canvas.width);
}

bool put_cell(Canvas& canvas, int column, int row, Cell cell) {
  if (column < 0 || row < 0 || column >= canvas.width || row >= max_height(canvas)) return false;
  if (row >= canvas.height) grow_to(canvas, row + 1);
  canvas.cells[static_cast<std::size_t>(row) * canvas.width + column] = cell;
  return true;
}

}  // namespace korvel::art

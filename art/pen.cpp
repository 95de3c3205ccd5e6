/*
 * Moves the cursor for the text-like readers and draws through it. After a full row the column
 * equals the width, and the wrap waits until the next pen_wrap.
 */
#include "art/pen.h"

#include <algorithm>

namespace korvel::art {

void pen_wrap(Pen& pen) {
  if (pen.column < pen.image->canvas.width) return;
  pen.column = 0;
  pen_down(pen, 1);
  pen.wrapped = true;
}

void pen_draw(Pen& pen, std::uint8_t character) {
  pen_wrap(pen);
  pen.wrapped = false;
  if (!put_cell(pen.image->canvas, pen.column, pen.row, Cell{character, pen.attribute}))
    warn(*pen.image, "the art is taller than " + std::to_string(max_height(pen.image->canvas)) +
                         " rows: the rest is left out");
  ++pen.column;
}

void pen_line_feed(Pen& pen) {
  if (pen.wrapped) ++pen.image->wrapped_line_ends;
  pen.wrapped = false;
  pen.column = 0;
  pen_down(pen, 1);
}

void pen_tab(Pen& pen) { pen.column = std::min(pen.column + 8, pen.image->canvas.width); }

// The row may reach max_height, one past the last row, where put_cell refuses the cell and
// pen_draw warns.
void pen_down(Pen& pen, int rows) {
  pen.row = std::min(pen.row + rows, max_height(pen.image->canvas));
}

}  // namespace korvel::art

// The cursor of the text-like formats (.ANS, PCBoard, plain text): where the
// next character goes, in which attribute, and the line rules they share.
#pragma once

#include <cstdint>

#include "art/image.h"

namespace korvel::art {

struct Pen {
  ArtImage* image = nullptr;
  int row = 0;
  int column = 0;
  std::uint8_t attribute = blank_attribute;
  bool wrapped = false;  // the last move was a wrap at the right edge
};

// A character at the right edge is held there; the byte after it starts the
// next row, so a full row followed by a line end leaves an empty row, as the
// editors' viewers show it.
void pen_wrap(Pen& pen);
void pen_draw(Pen& pen, std::uint8_t character);
void pen_line_feed(Pen& pen);
// A tab moves on by eight columns, not to a tab stop.
void pen_tab(Pen& pen);
// Moves down without running past the tallest canvas.
void pen_down(Pen& pen, int rows);

}  // namespace korvel::art

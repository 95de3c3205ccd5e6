// Where the page view found the end of each stored line it drew. A drawn
// line reads, from then on, as ending there: the printed listing prints it
// only that far, while a line never drawn still holds its line end and its
// padding.
#pragma once

#include <cstdint>

#include "slides/slide_text.h"

namespace korvel {

struct DrawnLines {
  // 0: not drawn, or drawn without reaching its end; else the end's offset + 1.
  std::uint8_t end_plus_one[line_table_size] = {};
};

inline DrawnLines drawn_lines;

inline void forget_drawn_lines() { drawn_lines = DrawnLines{}; }

// Called by the page view with what render_line returned.
inline void note_line_drawn(int index, int end) {
  if (end >= 0 && end < 255) drawn_lines.end_plus_one[index] = static_cast<std::uint8_t>(end + 1);
}

// The offset a drawn line now ends at, or -1: it reads to its NUL.
inline int drawn_line_end(int index) { return int{drawn_lines.end_plus_one[index]} - 1; }

}  // namespace korvel

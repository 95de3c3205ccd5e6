#pragma once

#include <cstdint>
#include <vector>

namespace korvel {

// Draws slide_text.header.line_width cells of a stored line at (column, row),
// from 1, interpreting colour escapes; a TAB shows as a blank and the first
// line end (LF or CR) ends the line. The line itself is never changed.
//
// Returns the offset of the line end the drawing reached, or -1 when the
// cells ran out first (or the line ends at its NUL).
int render_line(std::int16_t column, std::int16_t row, const std::uint8_t* line);

// The same for a position that may lie far outside 16 bits (a window row
// below a top_row near the 16-bit limit); cells off the screen are dropped.
int render_line_at(std::int32_t column, std::int32_t row, const std::uint8_t* line);

// One colour escape as the renderer reads it: ESC, then `[` or `;` and
// one-character parameters split by `;`, then `m` or `M` when it is there.
struct EscapeReading {
  const std::uint8_t* line = nullptr;
  int offset = 0;        // of the ESC in the line
  int length = 0;        // bytes the renderer takes as the sequence
  bool bracket = false;  // `[` or `;` came after the ESC
  int parameters = 0;
  int unknown = 0;     // parameters that change nothing
  bool ended = false;  // closed by `m` or `M`: otherwise what follows shows as text
};

// What drawing a line in a window wide enough would meet, without drawing
// it: the characters it shows before its line end, that end (its offset, or
// -1 at the NUL), and its escapes.
struct LineShape {
  int characters = 0;
  int nonblank = 0;  // of those, the ones that are not blanks or TABs
  int line_end = -1;
  std::vector<EscapeReading> escapes;
};
LineShape read_line_shape(const std::uint8_t* line);

}  // namespace korvel

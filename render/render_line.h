#pragma once

#include <cstdint>

namespace korvel {

// Draws slide_text.header.line_width cells of a stored line at (column, row),
// from 1, interpreting colour escapes and rewriting TABs and the first line
// end of the stored line in place.
void render_line(std::int16_t column, std::int16_t row, std::uint8_t* line);

// The same for a position that may lie far outside 16 bits (a window row
// below a top_row near the 16-bit limit); cells off the screen are dropped.
void render_line_at(std::int32_t column, std::int32_t row, std::uint8_t* line);

}  // namespace korvel

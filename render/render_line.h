#pragma once

#include <cstdint>

namespace korvel {

// Draws slide_text.header.line_width cells of a stored line at (column, row),
// from 1, interpreting colour escapes and rewriting TABs and the first line
// end of the stored line in place.
void render_line(std::int16_t column, std::int16_t row, std::uint8_t* line);

}  // namespace korvel

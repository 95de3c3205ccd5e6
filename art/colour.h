// The colours of the art formats in PC terms.
#pragma once

#include <cstdint>
#include <string>

namespace korvel::art {

// The SGR escape that sets PC colours from the reset state: ESC[0; then 1;
// for a bright foreground, 5; for a background of 8 or more (blink, or a
// bright background with iCE colours), the foreground, then the background
// unless it is -1 (left as it is), then m. Each parameter is one character
// or a 3 or 4 with its digit, so the show's own escape reader reads it too.
std::string sgr_escape(int foreground, int background);

// The PC colour nearest to a 24-bit colour, among the first `count` (8 when
// only the dark colours can stand, 16 otherwise).
int nearest_pc_colour(int red, int green, int blue, int count);

// The 24-bit colour of an xterm 256-colour index.
void xterm_rgb(int index, int& red, int& green, int& blue);

}  // namespace korvel::art

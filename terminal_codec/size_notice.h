// A terminal smaller than the PC screen cuts the slides: the top row of what
// is sent says so, for as long as the terminal stays that small.
#pragma once

#include <string>

#include "screen/screen.h"

namespace korvel {

// "terminal 60 x 20: the slides need 80 x 25", or "" when the terminal holds
// the whole screen.
std::string size_notice_text(int columns, int rows);

// Writes the notice over the top row of screen (the PC's row 1, which such a
// terminal shows at its own top), from column 1, on a row of its own colour
// as wide as the terminal shows; nothing when the terminal is large enough.
void overlay_size_notice(Screen& screen, int columns, int rows);

}  // namespace korvel

// ANSI art (.ANS): text with the ANSI.SYS escape sequences, read by the
// rules of ECMA-48, into cells.
#pragma once

#include <string_view>

#include "art/image.h"

namespace korvel::art {

// Draws the body onto image.canvas, whose width must be set; image.ice says
// whether blinking text means a bright background. Reading stops at the
// first Ctrl-Z.
void read_ans(std::string_view body, ArtImage& image);

}  // namespace korvel::art

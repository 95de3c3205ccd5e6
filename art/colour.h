// The colours of the art formats in PC terms.
#pragma once

#include <cstdint>

namespace korvel::art {

// ANSI colour numbers (red-green-blue order) to PC colours (blue-green-red)
// and back; the same table both ways.
inline constexpr std::uint8_t ansi_pc_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC colour nearest to a 24-bit colour, among the first `count` (8 when
// only the dark colours can stand, 16 otherwise).
int nearest_pc_colour(int red, int green, int blue, int count);

// The 24-bit colour of an xterm 256-colour index.
void xterm_rgb(int index, int& red, int& green, int& blue);

}  // namespace korvel::art

// The 16 PC colours, and the xterm and ANSI numbers that name them.
#pragma once

#include <cstdint>

namespace korvel {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

// The VGA palette of the PC colours 0-15 (6 is brown, not dark yellow).
Rgb pc_colour_rgb(int colour);

// An xterm 256-colour entry from 16 on: the 6 x 6 x 6 cube, then the greys.
Rgb xterm_rgb(int index);

// The cube or grey entry closest to a PC colour. The first 16 entries are
// left out: terminals let users redefine them.
int xterm_index_of_pc_colour(int colour);

// The ANSI colour number 0-7 of a PC colour's low three bits (PC order is
// blue-green-red, ANSI order red-green-blue).
int ansi_index_of_pc_colour(int colour);

}  // namespace korvel

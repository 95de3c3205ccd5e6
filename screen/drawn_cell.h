// A screen cell as it is drawn: the glyph and the two PC colours that a
// character and attribute byte show in a blink mode and phase.
#pragma once

#include <cstdint>

namespace korvel {

// The foreground of a blank: any colour looks the same.
inline constexpr std::uint8_t any_colour = 0xFF;

// A cell as it is drawn: glyph byte and PC colours 0-15.
struct DrawnCell {
  std::uint8_t glyph = ' ';
  std::uint8_t fg = any_colour;
  std::uint8_t bg = 0;
  bool operator==(const DrawnCell&) const = default;
};

// How a character and attribute byte look in a blink mode (1 blinks, 0
// bright backgrounds) and phase (false hides the glyphs of bit-7 cells).
DrawnCell drawn_cell(std::uint8_t character, std::uint8_t attribute, int blink_mode, bool blink_on);

}  // namespace korvel

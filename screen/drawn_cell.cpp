/*
 * Splits the attribute into foreground and background, then lets bit 7 either brighten the
 * background or hide the glyph, as the mode asks.
 */
#include "screen/drawn_cell.h"

namespace korvel {

DrawnCell drawn_cell(std::uint8_t character, std::uint8_t attribute, int blink_mode,
                     bool blink_on) {
  DrawnCell cell{character, static_cast<std::uint8_t>(attribute & 0x0F),
                 static_cast<std::uint8_t>((attribute >> 4) & 0x07)};
  if (attribute & 0x80) {
    if (blink_mode == 0) {
      cell.bg |= 0x08;
    } else if (!blink_on) {
      cell.glyph = ' ';
    }
  }
  // Comes after the blink step so that a hidden glyph also loses its foreground, and blanks on the
  // same background compare equal.
  if (cell.glyph == 0x00 || cell.glyph == ' ') {
    cell.glyph = ' ';
    cell.fg = any_colour;
  }
  return cell;
}

}  // namespace korvel

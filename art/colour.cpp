/*
 * Translates between PC colour numbers, ANSI colour numbers and 24-bit values. PC and ANSI order
 * the eight base colours differently, so numbers pass through ansi_index_of_pc_colour on the way.
 */
#include "art/colour.h"

#include "screen/palette.h"

namespace korvel::art {

// Foreground 12 on background 1 gives ESC[0;1;31;44m.
std::string sgr_escape(int foreground, int background) {
  std::string out = "\x1B[0;";
  if (foreground & 8) out += "1;";
  if (background >= 8) out += "5;";
  out += '3';
  out += static_cast<char>('0' + ansi_index_of_pc_colour(foreground));
  if (background >= 0) {
    out += ";4";
    out += static_cast<char>('0' + ansi_index_of_pc_colour(background));
  }
  return out + 'm';
}

// The distance is squared, which keeps the order without a root. On a tie the lower colour number
// wins, as a later one must be strictly nearer.
int nearest_pc_colour(int red, int green, int blue, int count) {
  int best = 0;
  long best_distance = -1;
  for (int colour = 0; colour < count; ++colour) {
    Rgb rgb = pc_colour_rgb(colour);
    long dr = rgb.r - red, dg = rgb.g - green, db = rgb.b - blue;
    long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = colour;
      best_distance = distance;
    }
  }
  return best;
}

void xterm_rgb(int index, int& red, int& green, int& blue) {
  // The first 16 as the PC's colours; the same swap takes ANSI to PC order.
  const Rgb rgb = index < 16 ? pc_colour_rgb(ansi_index_of_pc_colour(index) | (index & 8))
                             : korvel::xterm_rgb(index);
  red = rgb.r, green = rgb.g, blue = rgb.b;
}

}  // namespace korvel::art

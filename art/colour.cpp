#include "art/colour.h"

#include "platform/terminal/codec/palette.h"

namespace korvel::art {

std::string sgr_escape(int foreground, int background) {
  std::string out = "\x1B[0;";
  if (foreground & 8) out += "1;";
  if (background >= 8) out += "5;";
  out += '3';
  out += static_cast<char>('0' + ansi_pc_colour[foreground & 7]);
  if (background >= 0) {
    out += ";4";
    out += static_cast<char>('0' + ansi_pc_colour[background & 7]);
  }
  return out + 'm';
}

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
  if (index < 16) {
    int pc = ansi_pc_colour[index & 7] | (index & 8);
    Rgb rgb = pc_colour_rgb(pc);
    red = rgb.r, green = rgb.g, blue = rgb.b;
  } else if (index < 232) {
    constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
    int cube = index - 16;
    red = levels[cube / 36], green = levels[cube / 6 % 6], blue = levels[cube % 6];
  } else {
    red = green = blue = 8 + 10 * (index - 232);
  }
}

}  // namespace korvel::art

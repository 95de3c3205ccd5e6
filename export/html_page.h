// One self-contained web page of screens: the text stays text (it can be
// searched and copied), each cell a fixed 8 x 16 box in the VGA font, so the
// page shows what the PNG export draws, pixel for pixel.
#pragma once

#include <string>
#include <vector>

#include "export/screen_image.h"

namespace korvel {

struct NamedScreen {
  std::string name;
  Screen screen;
};

// The page with the font file's bytes embedded. Keys (arrows, PgUp/PgDn,
// Home/End) and buttons step through the screens; #N in the address opens
// the Nth. Blinking cells blink unless the reader asks for reduced motion.
std::string html_page(const std::string& title, const std::vector<NamedScreen>& screens,
                      const std::string& font_bytes);

std::string base64(const std::string& bytes);

}  // namespace korvel

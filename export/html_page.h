// One self-contained web page of screens: the text stays text (it can be
// searched and copied), each cell a fixed 8 x 16 box in the VGA font, so the
// page shows what the PNG export draws, pixel for pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/screen_image.h"
#include "text/base64.h"

namespace korvel {

struct NamedScreen {
  std::string name;
  Screen screen;
};

// How one cell is drawn: its classes (colours, blinking) and its glyph, in
// the blink phase that shows the glyphs (the page's style blinks them).
struct CellLook {
  std::string classes;
  std::uint8_t glyph = ' ';
};
CellLook cell_look(std::uint8_t character, std::uint8_t attribute, int blink_mode);

// The style every page of screens shares: the font from font_url, the cell
// boxes, the colour classes and the blinking.
std::string screen_style(const std::string& font_url);

// Whose font it is and its terms, which every page that carries it shows.
std::string font_licence_note();

// The page with the font file's bytes embedded. Keys (arrows, PgUp/PgDn,
// Home/End) and buttons step through the screens; #N in the address opens
// the Nth. Blinking cells blink unless the reader asks for reduced motion.
std::string html_page(const std::string& title, const std::vector<NamedScreen>& screens,
                      const std::string& font_bytes);

}  // namespace korvel

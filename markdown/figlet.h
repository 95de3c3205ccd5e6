// FIGlet fonts (.flf, and toilet's .tlf with UTF-8 glyphs), read from the
// files Debian's figlet and toilet-fonts packages install, and big titles
// set in them as rows of code page 437 characters.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::markdown {

// Where the fonts are looked for: $KORVEL_FIGLET_DIR when it is set, else
// Debian's folder.
std::string figlet_folder();

struct FigletFont {
  int height = 0;
  bool full_width = false;  // the font asks for no kerning
  // Each glyph: `height` rows of code page 437 bytes, the hard blank kept as
  // 0xFF until the title is set; rows of one glyph are of equal width.
  std::map<char32_t, std::vector<std::string>> glyphs;
};

// False with the reason when the file cannot be read or is not a FIGlet
// font. Glyph characters the PC lacks are written as their nearest forms.
bool parse_figlet(std::string_view bytes, FigletFont& font, std::string& error);
bool load_figlet(const std::string& name, FigletFont& font, std::string& error);

// The rows of `text` set in the font, glyphs moved together until they
// touch (unless the font is full width); empty when a character of the
// text has no glyph. Hard blanks come out as blanks.
std::vector<std::string> set_in_figlet(const FigletFont& font, std::u32string_view text);

}  // namespace korvel::markdown

// ansilove as a test oracle: it renders art files to PNG, and its own glyph
// atlas and palette are taken from a picture of every character it draws, so
// no font is copied anywhere.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "art/canvas.h"

namespace korvel::test {

// Where the Debian package puts ansilove and its example art.
inline constexpr const char* ansilove_examples = "/usr/share/doc/ansilove/examples";
bool ansilove_installed();

// Runs ansilove with these arguments (stdout and stderr dropped); false when
// it fails or writes no picture.
bool run_ansilove(const std::vector<std::string>& arguments, const std::string& png);

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row by row
};
bool read_png(const std::string& path, Picture& picture);

struct Atlas {
  std::array<std::array<std::uint8_t, 16>, 256> glyphs{};  // a byte per pixel row, bit 7 leftmost
  std::array<std::uint32_t, 16> palette{};                 // 0xRRGGBB of the PC colours
};
// Renders a .BIN of the 256 characters and the 16 colours in `folder`.
bool build_atlas(const std::string& folder, Atlas& atlas, std::string& error);

// The cells whose 8 x 16 block in the picture is not the atlas's drawing of
// the cell (bit 7 a bright background when `ice`, else the dark one); the
// first few are described in `report`, with any difference of size.
int differing_cells(const korvel::art::Canvas& canvas, bool ice, const Picture& picture,
                    const Atlas& atlas, std::string& report);

}  // namespace korvel::test

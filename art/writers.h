// Writing a canvas back in the editors' formats, each with its SAUCE record.
// `sauce` gives the title, author, group, date, comments and flags (iCE
// colours, letter spacing, aspect); the writer fills in the type and size.
#pragma once

#include <cstdint>
#include <string>

#include "art/canvas.h"
#include "art/sauce.h"

namespace korvel::art {

// The characters an .ANS file cannot hold as themselves (a reader takes them
// for a tab, a line end, the end of the file and an escape) and the glyph
// written in their place.
struct StandIn {
  std::uint8_t character;
  std::uint8_t written_as;
};
inline constexpr StandIn ans_stand_ins[] = {
    {0x09, 0xF8}, {0x0A, 0x08}, {0x0D, 0x0E}, {0x1A, 0x10}, {0x1B, 0x11},
};

// `stand_ins` counts the cells written as a stand-in.
std::string write_ans(const Canvas& canvas, Sauce sauce, int& stand_ins);
std::string write_bin(const Canvas& canvas, Sauce sauce);
std::string write_xbin(const Canvas& canvas, Sauce sauce);

}  // namespace korvel::art

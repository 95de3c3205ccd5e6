// A picture of a slide as the show will start it, for the console's look
// ahead: its background and its text's first page, loaded and drawn by the
// show's own loaders and renderer, then shown two screen rows to a cell.
#pragma once

#include <string>
#include <vector>

#include "screen/screen.h"

namespace korvel {

// The screen the show draws for the slide of background_path once its
// transition is over. False with the reason when a file does not load.
bool preview_screen(const std::string& background_path, Screen& out, std::string& why);

// 13 rows of 80 cells, each an upper half block: its colour the upper
// screen row's, its background the lower one's (row 26 black), in 24-bit
// colour; a cell's colour is its glyph's for an inked glyph, else its
// background's.
inline constexpr int preview_rows_count = (screen_rows + 1) / 2;
std::vector<std::string> preview_rows(const Screen& screen);

}  // namespace korvel

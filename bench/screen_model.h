// What an 80 x 25 terminal shows after the bytes the show sent, fed as the
// bytes arrive, on the tests' terminal model. A synchronised update counts
// as one moment, seen when its closing bracket arrives; bytes outside one
// count at the end of the chunk that brought them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/kit/terminal_model.h"

namespace korvel {

inline constexpr int model_columns = 80;
inline constexpr int model_rows = 25;

struct ScreenModel {
  test::TerminalModel terminal{model_columns, model_rows};
  std::vector<char32_t> at_update;  // the glyphs as the last update left them
  long loose_changes = 0;           // glyph cells changed outside any synchronised update
};

void reset_screen_model(ScreenModel& m);

// Feeds bytes that arrived at one moment; returns true when at least one
// update completed in them, and then sets *changed to the count of glyph
// cells that differ from the previous update.
bool feed_screen_model(ScreenModel& m, const char* bytes, std::size_t count, int* changed);

// The glyphs of row (from 0) in columns [column, column + length), ASCII
// as is and anything else as '?'.
std::string model_text(const ScreenModel& m, int row, int column, int length);

// True when the text appears anywhere in the row.
bool model_row_has(const ScreenModel& m, int row, const std::string& text);

// How many cells show the glyph.
int model_count(const ScreenModel& m, char32_t glyph);

}  // namespace korvel

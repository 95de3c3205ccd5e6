// What an 80 x 25 terminal shows after the bytes the show sent, glyphs only,
// fed as the bytes arrive. A synchronised update counts as one moment, seen
// when its closing bracket arrives; bytes outside one count at the end of
// the chunk that brought them.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

inline constexpr int model_columns = 80;
inline constexpr int model_rows = 25;

struct ScreenModel {
  char32_t glyphs[model_columns * model_rows] = {};
  int x = 0;  // cursor from 0; x == model_columns: past the last column
  int y = 0;
  char32_t last_glyph = U' ';
  int sync_depth = 0;
  std::string pending;           // an escape sequence or UTF-8 glyph not yet complete
  int changed_since_update = 0;  // glyph cells changed since the last update
  long loose_changes = 0;        // glyph cells changed outside any synchronised update
};

void reset_screen_model(ScreenModel& m);

// Feeds bytes that arrived at one moment; returns true when at least one
// update completed in them, and then moves the count of glyph cells they
// changed since the previous update to *changed.
bool feed_screen_model(ScreenModel& m, const char* bytes, std::size_t count, int* changed);

// The glyphs of row (from 0) in columns [column, column + length), ASCII
// as is and anything else as '?'.
std::string model_text(const ScreenModel& m, int row, int column, int length);

// True when the text appears anywhere in the row.
bool model_row_has(const ScreenModel& m, int row, const std::string& text);

}  // namespace korvel

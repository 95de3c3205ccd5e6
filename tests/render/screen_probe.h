// Reading cells back from screen memory in tests.
#pragma once

#include <cstring>
#include <string>

#include "platform/pc.h"
#include "platform/pc_state.h"
#include "render/attr_state.h"
#include "show/program_state.h"
#include "slides/slide_text.h"

namespace korvel::test {

inline constexpr std::uint8_t untouched = 0xEE;

// A clean machine and screen memory holding a byte no test writes.
inline void reset_render_world() {
  reset_program_state();
  std::memset(screen_memory(), untouched, screen_bytes);
}

inline int cell_index(int column, int row) { return (row - 1) * screen_columns + column - 1; }
inline std::uint8_t char_at(int index) { return screen_memory()[2 * index]; }
inline std::uint8_t attr_at(int index) { return screen_memory()[2 * index + 1]; }

// The characters of `count` cells from (column, row) on.
inline std::string screen_text(int column, int row, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>(char_at(cell_index(column, row) + i));
  return text;
}

inline bool cell_untouched(int index) {
  return char_at(index) == untouched && attr_at(index) == untouched;
}

}  // namespace korvel::test

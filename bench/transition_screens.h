// The two screens every transition is measured and judged on: the previous
// slide's text, and a new background of shaded bands with a frame line.
#pragma once

#include <cstdint>

#include "platform/pc_state.h"

namespace korvel {

inline constexpr int longest_effect_ms = 1100;

// The previous slide: text in yellow on blue, a title bar in another colour.
inline void fill_old_screen(std::uint8_t* screen) {
  const char text[] = "The previous slide's text, line after line. ";
  for (int i = 0; i < screen_cells; ++i) {
    screen[2 * i] = static_cast<std::uint8_t>(text[i % (sizeof text - 1)]);
    screen[2 * i + 1] = i < screen_columns ? 0x4F : 0x1E;
  }
}

// The next background: bands of shading, a colour each, with a frame line.
inline void fill_image(std::uint8_t* image) {
  for (int i = 0; i < screen_cells; ++i) {
    const int row = i / screen_columns, column = i % screen_columns;
    const bool edge = row == 0 || row == screen_rows - 1 || column == 0 || column == 79;
    image[2 * i] = edge ? 0xDB : static_cast<std::uint8_t>(0xB0 + (row + column) % 3);
    image[2 * i + 1] = static_cast<std::uint8_t>(((row / 5) << 4) | (8 + row % 8));
  }
}

}  // namespace korvel

// Screens for the transition tests: an old screen whose cells all differ, and
// an image that differs from it in every byte and whose cells also all differ,
// so that a missed, misplaced or half-made copy shows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/virtual/virtual_host.h"
#include "show/program_state.h"
#include "transitions/random.h"
#include "transitions/transition.h"

namespace korvel::test {

using Screen = std::vector<std::uint8_t>;

inline std::uint8_t old_byte(int row, int column, int byte) {
  const int index = row * screen_columns + column;
  return static_cast<std::uint8_t>(byte == 0 ? index & 0xFF : index >> 8);
}

inline std::uint8_t image_byte(int row, int column, int byte) {
  const int index = row * screen_columns + column;
  return static_cast<std::uint8_t>(byte == 0 ? ~index & 0xFF : 0xF0 | (index >> 8));
}

// A screen whose byte `byte` (0 character, 1 attribute) of cell (row, column)
// is source(row, column, byte).
template <typename Source>
Screen make_screen(Source source) {
  Screen screen(screen_bytes);
  for (int r = 0; r < screen_rows; ++r) {
    for (int c = 0; c < screen_columns; ++c) {
      for (int b = 0; b < 2; ++b) screen[2 * (r * screen_columns + c) + b] = source(r, c, b);
    }
  }
  return screen;
}

inline Screen old_screen() { return make_screen(old_byte); }
inline Screen image_screen() { return make_screen(image_byte); }

// The cells whose image shows where shows_image(row, column) holds, the old
// screen elsewhere.
template <typename Where>
Screen image_where(Where shows_image) {
  return make_screen([&](int r, int c, int b) {
    return shows_image(r, c) ? image_byte(r, c, b) : old_byte(r, c, b);
  });
}

inline void put_screen(const Screen& screen) {
  std::memcpy(screen_memory(), screen.data(), screen_bytes);
}

// Empty when the screens agree, else where they first differ.
inline std::string first_difference(const Screen& expected, const std::uint8_t* actual) {
  for (int i = 0; i < screen_bytes; ++i) {
    if (expected[i] == actual[i]) continue;
    const int cell = i / 2;
    return std::string(i % 2 == 0 ? "character" : "attribute") + " of cell (row " +
           std::to_string(cell / screen_columns) + ", column " +
           std::to_string(cell % screen_columns) + "): expected " + std::to_string(expected[i]) +
           ", got " + std::to_string(actual[i]);
  }
  return "";
}

inline std::string screen_difference(const Screen& expected) {
  return first_difference(expected, screen_memory());
}

// The radial dissolve's order of cells worked out on its own: rays from the
// cell (12, 39), one a degree clockwise from straight up, each followed a
// cell's length at a time until it leaves the screen, every cell taken by
// the first ray to reach it. Computed in long double with the C library's
// sine and cosine, where the show uses doubles and series of its own; a
// position that is whole in exact arithmetic counts as whole.
inline std::array<int, screen_cells> reference_dissolve_cells() {
  std::array<int, screen_cells> order{};
  std::vector<bool> taken(screen_cells);
  int count = 0;
  const long double pi = std::acos(-1.0L);
  for (int degrees = 0; degrees < 360; ++degrees) {
    const long double angle = degrees * pi / 180.0L;
    for (int d = 0;; ++d) {
      const long double row = 12.0L - d * std::cos(angle), column = 39.0L + d * std::sin(angle);
      const int r = static_cast<int>(std::floor(row + 1e-9L));
      const int c = static_cast<int>(std::floor(column + 1e-9L));
      if (r < 0 || r >= screen_rows || c < 0 || c >= screen_columns) break;
      if (taken[r * screen_columns + c]) continue;
      taken[r * screen_columns + c] = true;
      if (count < screen_cells) order[count] = r * screen_columns + c;
      ++count;
    }
  }
  return order;
}

// A fresh machine showing the old screen, with no effect played yet.
class TransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_program_state();
    seed_random(1);
    put_screen(old_screen());
  }
  const Screen image = image_screen();
};

}  // namespace korvel::test

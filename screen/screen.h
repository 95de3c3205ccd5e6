// The PC's text screen as a value: frames, snapshots, exports, art and the
// demo deck all hold one of these.
#pragma once

#include <array>
#include <cstdint>

namespace korvel {

inline constexpr int screen_columns = 80;
inline constexpr int screen_rows = 25;
inline constexpr int screen_cells = screen_columns * screen_rows;
inline constexpr int screen_bytes = 2 * screen_cells;

// Cell (c, r), both from 1, holds its character byte at
// 2 * ((r - 1) * 80 + (c - 1)) and its attribute after it; blink_mode is
// what attribute bit 7 does there.
struct Screen {
  std::array<std::uint8_t, screen_bytes> cells{};
  int blink_mode = 1;  // 1: bit 7 blinks, 0: it selects a bright background
  bool operator==(const Screen&) const = default;
};

}  // namespace korvel

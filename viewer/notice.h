// The notice for a key without a command, on the bottom row until any input.
#pragma once

#include <array>
#include <cstdint>

namespace korvel {

inline constexpr int notice_width = 49;
// Centred on row 25: columns 16 to 64.
inline constexpr int notice_left = (80 - notice_width) / 2 + 1;
inline constexpr int notice_row = 25;

extern const std::array<std::uint8_t, 2 * notice_width> notice_cells;

// Shows the notice, waits for any input (consumed) and puts the row back.
void show_notice();

}  // namespace korvel

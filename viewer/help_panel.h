// F1: the help panel over the slide, until any input.
#pragma once

#include <array>
#include <cstdint>

namespace korvel {

inline constexpr int help_panel_columns = 61;
inline constexpr int help_panel_rows = 12;

// The panel's cells row by row: character byte (code page 437), attribute.
extern const std::array<std::uint8_t, 2 * help_panel_columns * help_panel_rows> help_panel_image;

// Shows the panel with its shadow, waits for any input (consumed, so Esc
// closes only the panel) and puts the covered cells back.
void show_help_panel();

}  // namespace korvel

/*
 * Builds the warning for a terminal too small for the PC screen and writes it into the top row; an
 * empty text means nothing is drawn.
 */
#include "terminal_codec/size_notice.h"

#include <algorithm>
#include <cstdint>

namespace korvel {

namespace {

constexpr std::uint8_t notice_attribute = 0x4F;  // bright white on red, never blinking

}  // namespace

std::string size_notice_text(int columns, int rows) {
  if (columns >= screen_columns && rows >= screen_rows) return "";
  return "terminal " + std::to_string(columns) + " x " + std::to_string(rows) +
         ": the slides need " + std::to_string(screen_columns) + " x " +
         std::to_string(screen_rows);
}

void overlay_size_notice(Screen& screen, int columns, int rows) {
  const std::string text = size_notice_text(columns, rows);
  if (text.empty()) return;
  // A longer text is cut at this width: for a terminal of 30 x 20 the 41-character notice loses
  // its last 11 characters.
  const int width = std::clamp(columns, 1, screen_columns);
  for (int column = 0; column < width; ++column) {
    const std::size_t at = static_cast<std::size_t>(column);
    screen.cells[2 * at] = at < text.size() ? static_cast<std::uint8_t>(text[at]) : ' ';
    screen.cells[2 * at + 1] = notice_attribute;
  }
}

}  // namespace korvel

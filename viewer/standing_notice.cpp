/*
 * Widens the failed-slide notice to a full row and paints it from viewer_state over the screen's
 * last row, after the page so that it ends up on top.
 */
#include "viewer/standing_notice.h"

#include <cstdint>

#include "platform/pc.h"
#include "viewer/failed_slide.h"
#include "viewer/viewer_state.h"

namespace korvel {

namespace {

constexpr std::uint8_t notice_attribute = 0x4E;  // yellow on red, never blinking

}  // namespace

std::string standing_notice_row(const std::string& path, const std::string& reason) {
  std::string row = failed_slide_notice(path, reason);
  // Only pads, since the notice is already at most screen_columns long.
  row.resize(screen_columns, ' ');
  return row;
}

void draw_standing_notice() {
  const std::string& row = viewer_state.standing_notice;
  if (row.empty()) return;
  std::uint8_t* cells = screen_memory() + 2 * (screen_rows - 1) * screen_columns;
  for (int column = 0; column < screen_columns; ++column) {
    const auto at = static_cast<std::size_t>(column);
    // Cells past a shorter row's end become blanks, keeping the colour unbroken.
    cells[2 * at] = at < row.size() ? static_cast<std::uint8_t>(row[at]) : ' ';
    cells[2 * at + 1] = notice_attribute;
  }
}

}  // namespace korvel

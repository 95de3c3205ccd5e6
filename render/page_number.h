// The number a page of a slide's text goes by: the label under the window
// shows it ("- N -"), and the presenter console names the page by it.
#pragma once

#include <cstdint>

namespace korvel {

// The page of a window that starts at stored line top (from 0), page_lines
// lines a page. A window scrolled part of the way into a page counts as that
// page; without a window (page_lines below 1) there is only page 1.
constexpr std::int32_t page_number(std::int32_t top, std::int32_t page_lines) {
  if (page_lines < 1) return 1;
  return static_cast<std::int32_t>((std::int64_t{top} + page_lines - 1) / page_lines + 1);
}

}  // namespace korvel

#include "viewer/notice.h"

#include <string_view>

#include "platform/pc.h"
#include "viewer/input_events.h"

namespace korvel {

namespace {

constexpr std::string_view notice_text = "Key pressed has no function, press F1 for help.";
static_assert(notice_text.size() + 2 == notice_width);

// Red background with bit 7 set: it blinks in blink mode and stands on bright
// red otherwise. The blanks at the ends are white, the text yellow.
constexpr std::uint8_t edge_attribute = 0xCF;
constexpr std::uint8_t text_attribute = 0xCE;

constexpr std::array<std::uint8_t, 2 * notice_width> build_notice() {
  std::array<std::uint8_t, 2 * notice_width> cells{};
  for (int i = 0; i < notice_width; ++i) {
    const bool edge = i == 0 || i == notice_width - 1;
    cells[2 * i] = edge ? ' ' : static_cast<std::uint8_t>(notice_text[i - 1]);
    cells[2 * i + 1] = edge ? edge_attribute : text_attribute;
  }
  return cells;
}

constexpr int notice_right = notice_left + notice_width - 1;

}  // namespace

constinit const std::array<std::uint8_t, 2 * notice_width> notice_cells = build_notice();

void show_notice() {
  std::uint8_t saved[2 * notice_width];
  save_rect(notice_left, notice_row, notice_right, notice_row, saved);
  put_rect(notice_left, notice_row, notice_right, notice_row, notice_cells.data());
  poll_until_any();
  put_rect(notice_left, notice_row, notice_right, notice_row, saved);
}

}  // namespace korvel

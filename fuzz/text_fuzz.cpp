// Text files from anywhere: the reader must accept or refuse every byte
// string, and every page of what it accepts must draw inside its window.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/checks.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "render/attr_state.h"
#include "render/page_view.h"
#include "show/program_state.h"
#include "slides/slide_text.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {

// Pages drawn per input: every one near either end of the text, and others
// spread evenly between, so a text of 3999 lines still runs fast.
constexpr int pages_at_each_end = 64;
constexpr int pages_between = 128;
constexpr std::uint8_t untouched = 0xEE;

void check_loaded_text() {
  const SlideHeader& h = slide_text.header;
  check(h.page_lines >= 1 && h.page_lines <= line_table_size);
  check(h.line_width >= 0 && h.line_width <= max_read_length);
  check(slide_text.advance_delay == 2 * h.line_width / 3);
  check(slide_text.line_count >= h.page_lines && slide_text.line_count <= line_table_size);
  for (int i = 0; i < slide_text.line_count; ++i) {
    check(slide_text.lines[i] != nullptr);
    std::size_t length = std::strlen(reinterpret_cast<const char*>(slide_text.lines[i]));
    check(length <= static_cast<std::size_t>(max_read_length));
  }
}

// The cells a page may draw: the window's width on its rows from the top row
// to page_lines below it.
bool window[screen_cells];

void mark_window() {
  const SlideHeader& h = slide_text.header;
  std::memset(window, 0, sizeof window);
  for (long row = h.top_row; row <= long{h.top_row} + h.page_lines; ++row) {
    long first = (row - 1) * screen_columns + h.left_column - 1;
    for (long i = std::max(0L, first); i < first + h.line_width && i < screen_cells; ++i)
      window[i] = true;
  }
}

bool inside_window(long index) { return index >= 0 && index < screen_cells && window[index]; }

void check_only_window_drawn() {
  const std::uint8_t* screen = screen_memory();
  for (long i = 0; i < screen_cells; ++i) {
    bool drawn = screen[2 * i] != untouched || screen[2 * i + 1] != untouched;
    if (drawn) check(inside_window(i));
  }
  check(attr_state.bold_bit == 0 || attr_state.bold_bit == 0x08);
  check(attr_state.blink_bit == 0 || attr_state.blink_bit == 0x80);
}

// Once drawn, a page draws the same from the same colour.
void check_redraw_is_stable(std::int16_t top) {
  static std::uint8_t first[screen_bytes];
  AttrState before = attr_state;
  show_page(top);
  std::memcpy(first, screen_memory(), screen_bytes);
  AttrState after = attr_state;
  attr_state = before;
  show_page(top);
  check(std::memcmp(first, screen_memory(), screen_bytes) == 0);
  check(std::memcmp(&after, &attr_state, sizeof after) == 0);
}

void draw_pages() {
  const int max_top = slide_text.line_count - slide_text.header.page_lines;
  const int stride = std::max(1, (max_top + 1) / pages_between);
  for (int top = 0; top <= max_top;) {
    std::memset(screen_memory(), untouched, screen_bytes);
    show_page(static_cast<std::int16_t>(top));
    check_only_window_drawn();
    const bool near_an_end = top < pages_at_each_end || top >= max_top - pages_at_each_end;
    top += near_an_end ? 1 : stride;
  }
  check_redraw_is_stable(0);
  check_redraw_is_stable(static_cast<std::int16_t>(max_top));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  reset_program_state();
  // The first byte picks the colour left by an earlier slide.
  if (size > 0)
    attr_state = AttrState{data[0], std::uint8_t(data[0] & 0x08), std::uint8_t(data[0] & 0x80)};
  int loaded = parse_slide_text(data, size);
  check(loaded == 0 || loaded == 1);
  if (loaded) {
    start_text_view(slide_text.header);
    check_loaded_text();
    mark_window();
    draw_pages();
  }
  release_slide_text();
  return 0;
}

#include "render/page_view.h"

#include <cstdio>
#include <cstring>

#include "platform/pc.h"
#include "render/attr_state.h"
#include "render/drawn_lines.h"
#include "render/page_number.h"
#include "render/render_line.h"
#include "slides/slide_text.h"

namespace korvel {

namespace {

// "- " + up to 11 characters of a 32-bit number + " -" + NUL.
constexpr int label_capacity = 16;

int page_label(char (&label)[label_capacity], std::int32_t top, std::int32_t page_lines) {
  return std::snprintf(label, sizeof label, "- %ld -",
                       static_cast<long>(page_number(top, page_lines)));
}

// The label centred in line_width characters, the odd space on its right;
// the label alone when it is the wider. Never more than 80 characters.
void build_footer(std::uint8_t (&footer)[screen_columns + 1], const char* label, int length,
                  int width) {
  if (width > screen_columns) width = screen_columns;
  int margin = width > length ? (width - length) / 2 : 0;
  std::memset(footer, ' ', static_cast<std::size_t>(margin));
  std::memcpy(footer + margin, label, static_cast<std::size_t>(length));
  int size = margin + length;
  if (size < width) {
    std::memset(footer + size, ' ', static_cast<std::size_t>(width - size));
    size = width;
  }
  footer[size] = 0;
}

bool window_in_table(std::int32_t top, std::int32_t page_lines) {
  return page_lines >= 1 && top >= 0 && top + page_lines <= slide_text.line_count;
}

}  // namespace

void start_text_view(const SlideHeader& header) {
  attr_state.attribute = static_cast<std::uint8_t>(header.default_attr & 0xFF);
  forget_drawn_lines();
}

void show_page(std::int16_t top) {
  const SlideHeader& header = slide_text.header;
  std::int32_t page_lines = header.page_lines;
  // Lines outside the table would be read from nowhere: draw nothing then.
  if (!window_in_table(top, page_lines)) return;
  for (std::int32_t i = 0; i < page_lines; ++i) {
    int end = render_line_at(header.left_column, header.top_row + i, slide_text.lines[top + i]);
    note_line_drawn(top + i, end);
  }
  char label[label_capacity];
  int length = page_label(label, top, page_lines);
  std::uint8_t footer[screen_columns + 1];
  build_footer(footer, label, length, header.line_width);
  render_line_at(header.left_column, header.top_row + page_lines, footer);
  note_page(top, page_lines, slide_text.line_count);
}

}  // namespace korvel

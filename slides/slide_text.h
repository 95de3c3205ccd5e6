// Text files (.DET): a header of seven numbers, then the text lines.
#pragma once

#include <cstdint>

namespace korvel {

struct SlideHeader {
  std::int16_t page_lines;
  std::int16_t line_width;
  std::int16_t top_row;
  std::int16_t left_column;
  std::int16_t default_attr;
  std::int16_t bright_background;
  std::int16_t reserved;
};

inline constexpr int line_table_size = 4000;
inline constexpr int max_lines_read = 3999;

struct SlideText {
  SlideHeader header;
  std::int16_t advance_delay;  // ticks between automatic scroll steps
  // Stored lines, each a modifiable byte string ended by NUL.
  std::uint8_t* lines[line_table_size];
  std::uint16_t line_count;
};

// The one text of the running show.
extern SlideText slide_text;

// 1 when slide_text was filled, 0 when the file could not be opened or its
// header is malformed. Also sets attr_state.attribute from default_attr.
int load_slide_text(const char* path);
void release_slide_text();

}  // namespace korvel

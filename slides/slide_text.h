// Text files (.DET): a header of seven numbers, then the text lines.
#pragma once

#include <cstddef>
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
// The longest stored line read from a file, its line feed included.
inline constexpr int max_read_length = 80;
// A text file is read up to its first Ctrl-Z, and no further than this.
inline constexpr std::size_t max_text_file_bytes = 16u << 20;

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
// Only a regular file is read.
//
// Header numbers are kept to their low 16 bits (65536 reads as 0, 40000 as
// -25536); then page_lines is brought into 1..4000 and line_width into 0..80,
// and the line padding and advance_delay follow the adjusted width.
int load_slide_text(const char* path);

// The same over the bytes of a file, as read in binary: carriage returns are
// dropped and the first Ctrl-Z ends the text here.
int parse_slide_text(const std::uint8_t* bytes, std::size_t size);

// Frees the stored lines; harmless when nothing is loaded.
void release_slide_text();

}  // namespace korvel

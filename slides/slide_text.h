// Text files (.DET): a header of seven numbers, then the text lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc.h"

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

inline constexpr int header_numbers = 7;
inline constexpr int line_table_size = 4000;
inline constexpr int max_lines_read = 3999;
// The longest stored line read from a file, its line feed included.
inline constexpr int max_read_length = 80;
// After the seventh number, the read that skips the rest of the header line
// takes at most this many characters (its line feed included).
inline constexpr std::size_t rest_of_header_length = 9;
// A text file is read up to its first Ctrl-Z, and no further than this.
inline constexpr std::size_t max_text_file_bytes = 16u << 20;

// How the bytes of a text file were read, for tools that explain a slide.
// Offsets count the bytes of the file itself, carriage returns included.
struct HeaderReading {
  bool ok = false;
  // Where reading stopped when it failed: the number (0-6) it was reading, or
  // the comma after it, and the offset of the character found instead
  // (the end of the text when there was none).
  int failed_number = -1;
  bool failed_at_comma = false;
  std::size_t failed_offset = 0;
  int failed_line = 0;   // the file's line of that offset, from 1
  int failed_byte = -1;  // the character found there, or -1 at the end of the text
  std::int16_t as_read[header_numbers] = {};  // the low 16 bits, before range
  bool beyond_16_bits[header_numbers] = {};   // the written value did not fit
  std::string rest;                           // what the rest-of-header read took
};

struct LineReading {
  std::size_t offset = 0;       // of its first byte in the file
  std::uint32_t stored_at = 0;  // where it is stored in SlideTextFile::storage
  int file_line = 0;            // the file's line it starts on, from 1
  std::uint16_t length = 0;     // characters taken, its line feed included
  bool cut = false;             // 80 characters without a line feed: the line goes on
  bool holds_nul = false;       // a NUL byte ends what is stored
};

struct TextReading {
  HeaderReading header;
  std::vector<LineReading> lines;  // one per stored line read from the file
  bool more_than_read = false;     // lines were left after the 3999th
  bool short_text = false;         // no longer than its window: the last line gave way
  std::size_t ctrl_z_offset = 0;   // where the text ended at a Ctrl-Z
  bool ended_at_ctrl_z = false;
};

// A text file as the show reads it: the header brought into range, and the
// stored lines, each padded with blanks to line_width and ended by NUL.
struct SlideTextFile {
  SlideHeader header{};
  std::int16_t advance_delay = 0;          // ticks between automatic scroll steps
  std::vector<std::uint8_t> storage;       // the stored lines, one after another
  std::vector<std::uint32_t> line_starts;  // where each stored line starts in it
  TextReading reading;
};

// Reads the bytes of a file as the show does in text mode: carriage returns
// are dropped and the first Ctrl-Z ends the text. False when the header is
// malformed (then only `out.reading.header` tells why) or memory runs out.
//
// Header numbers are kept to their low 16 bits (65536 reads as 0, 40000 as
// -25536); then page_lines is brought into 1..4000 and line_width into 0..80,
// and the line padding and advance_delay follow the adjusted width.
bool parse_text_file(const std::uint8_t* bytes, std::size_t size, SlideTextFile& out);

// Why a text file gives no text.
enum class TextResult { ok, bad_header, file_error, no_memory };
struct TextLoad {
  TextResult result = TextResult::file_error;
  FileStatus file = FileStatus::ok;  // why, for file_error
};
TextLoad read_text_file(const char* path, SlideTextFile& out);

// The text of the running show, as the viewer, the page view and the printed
// listing read it. It points into the SlideTextFile it was installed from.
struct SlideText {
  SlideHeader header;
  std::int16_t advance_delay;  // the slide's own pace
  const std::uint8_t* lines[line_table_size];
  std::uint16_t line_count;
};

extern SlideText slide_text;

// Makes `file` the text of the running show (taking its storage over).
void install_slide_text(SlideTextFile&& file);

// 1 when slide_text was filled from the file at path (a regular file only),
// 0 when it could not be read or its header is malformed.
int load_slide_text(const char* path);

// The same over the bytes of a file, as read in binary.
int parse_slide_text(const std::uint8_t* bytes, std::size_t size);

// Frees the stored lines; harmless when nothing is loaded.
void release_slide_text();

}  // namespace korvel

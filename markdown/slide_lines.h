// The text of a slide as lines of coloured code page 437 cells, and those
// lines as the bytes of a text file: each line starts with the escape of
// its first colour and holds at most 79 bytes, so the show's 80-byte read
// never cuts one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "markdown/themes.h"

namespace korvel::markdown {

struct Cell {
  std::uint8_t character = ' ';
  Ink ink;
};
using Line = std::vector<Cell>;

inline constexpr int line_byte_limit = 79;

Line make_line(const std::string& cp437, Ink ink);
void append(Line& line, const std::string& cp437, Ink ink);
void append(Line& line, const Line& more);

// The line as text-file bytes (without its line end). `plain` is the ink
// the text file's own colour gives, which a short reset escape restores.
std::string encode_line(const Line& line, Ink plain);

// A line's cells without trailing blanks.
Line trimmed(const Line& line);

}  // namespace korvel::markdown

// Checks of a finished deck, reading the files the way the show reads them,
// so that a slide which would look broken is caught before anyone runs it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel::deck {

inline constexpr int background_file_size = 4007;
inline constexpr int longest_read = 80;  // bytes per stored line, its LF included

// The 7-byte header of a colour text screen saved with BSAVE: marker,
// segment 0xB800, offset 0, length 4000.
inline constexpr unsigned char bsave_header[7] = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F};

struct TextFileInfo {
  int header[7] = {};              // page_lines, line_width, top_row, left_column,
                                   // default_attr, bright_background, reserved
  std::string header_rest;         // what the read after the header took
  std::vector<std::string> lines;  // as stored, each with its LF if it had one
};

// Reads a text file as text (CRs dropped, the first Ctrl-Z ends it): the
// seven header numbers, then lines of at most 80 bytes. False when the
// header does not hold seven comma-separated numbers.
bool read_text_file(std::string_view bytes, TextFileInfo& info);

// Cells a stored line fills before it ends; colour escapes take none.
int visible_cells(std::string_view line);

// Problems of one file, each a sentence; empty when it is sound.
std::vector<std::string> check_text_file(std::string_view bytes);
std::vector<std::string> check_background_file(std::string_view bytes);

// Every .DEB and .DET of a folder, and that they pair up; problems are
// prefixed with the file name.
std::vector<std::string> check_deck(const std::string& directory);

}  // namespace korvel::deck

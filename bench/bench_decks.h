// Slide files made for the whole-program measurements, in a fresh
// directory under $TMPDIR.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

// A new empty directory; empty string on failure.
std::string make_temp_dir(const char* purpose);
void remove_tree(const std::string& dir);

// One background: every cell the same glyph and attribute.
bool write_background(const std::string& path, std::uint8_t glyph, std::uint8_t attribute);

struct TextWindow {
  int page_lines = 1;
  int line_width = 80;
  int top_row = 1;  // from 1
  int left_column = 1;
  int attribute = 0x1F;
};

// A text file: the header of the window, then the lines, each ended by CR LF.
bool write_text(const std::string& path, const TextWindow& window,
                const std::vector<std::string>& lines);

// Numbered lines of the given length: "L0001 ..." padded with letters.
std::vector<std::string> numbered_lines(int count, int length);

// The pattern that names every background of a deck in dir.
std::string deck_pattern(const std::string& dir);

}  // namespace korvel

// A small terminal for the tests: it runs the bytes a frame sends and keeps
// the grid they leave behind, and notes anything a real terminal would
// garble (writing past the right edge, scrolling, stray controls). Cells
// that a line or character edit uncovers take the pen's background.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::test {

inline constexpr int default_colour = -1;

struct ModelCell {
  char32_t glyph = U' ';
  int fg = default_colour;  // 0xRRGGBB or default_colour
  int bg = default_colour;
  bool operator==(const ModelCell&) const = default;
};

struct TerminalModel {
  int columns = 80;
  int rows = 25;
  std::vector<ModelCell> grid;
  std::vector<bool> touched;  // cells written since the last clear_touched
  int x = 0;                  // cursor, from 0; x == columns: after the last column
  int y = 0;
  bool cursor_visible = true;
  int pen_fg = default_colour;
  int pen_bg = default_colour;
  bool blink_attribute = false;
  int sync_depth = 0;
  int bells = 0;
  std::vector<std::string> faults;  // what a real terminal would garble

  TerminalModel(int width, int height);
  void feed(std::string_view bytes);
  const ModelCell& at(int column, int row) const;  // from 0
  void clear_touched();
};

// The glyph as the PC shows it on a screen, for readable expectations.
std::string utf8_of(char32_t c);

}  // namespace korvel::test

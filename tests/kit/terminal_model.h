// A small terminal for the tests and the benchmarks: it runs the bytes a
// program sends and keeps the grid they leave behind, and notes anything a
// real terminal would garble (writing past the right edge, scrolling, stray
// controls), which libvterm does not report. Cells that a line or character
// edit uncovers take the pen's background. Fed whole frames it reports a
// sequence cut off at the end; streaming, it keeps that for the next bytes,
// as bytes read from a pseudo-terminal arrive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/kit/utf8_of.h"  // the glyph as the PC shows it, for readable expectations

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
  std::vector<ModelCell> main_grid;  // the main screen while the other one shows, else empty
  int main_x = 0;                    // its cursor
  int main_y = 0;
  std::vector<bool> touched;  // cells written since the last clear_touched
  int x = 0;                  // cursor, from 0; x == columns: after the last column
  int y = 0;
  bool cursor_visible = true;
  int pen_fg = default_colour;
  int pen_bg = default_colour;
  bool blink_attribute = false;
  int sync_depth = 0;
  int updates = 0;             // synchronised updates completed
  char32_t last_glyph = U' ';  // what REP repeats
  bool line_drawing = false;   // G0 is the DEC special graphics set (ESC ( 0)
  bool streaming = false;      // keep a sequence cut off at the end for the next feed
  std::string pending;         // that sequence
  int bells = 0;
  std::vector<std::string> faults;  // what a real terminal would garble (the first max_faults)

  static constexpr std::size_t max_faults = 100;

  TerminalModel(int width, int height);
  void feed(std::string_view bytes);
  const ModelCell& at(int column, int row) const;  // from 0
  void clear_touched();
};

// The colour, 0xRRGGBB, a terminal shows for an xterm 256-colour index: the
// first 16 as the VGA's, then the 6 x 6 x 6 cube and the greys.
int xterm256_rgb(int n);

// What a terminal shows for a byte of the DEC special graphics set ('q' a
// horizontal line, 'l' an upper left corner...): the byte itself when the
// set has no glyph for it.
char32_t dec_graphics_glyph(char byte);

// The glyphs of row (from 0) in columns [column, column + length), ASCII as
// is and anything else as '?'.
std::string row_text(const TerminalModel& model, int row, int column, int length);

}  // namespace korvel::test

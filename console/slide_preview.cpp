/*
 * Draws a slide into the renderer's shared state and copies the finished screen out, then packs
 * that copy into terminal rows. The first half goes through state shared by the whole process, so
 * previews must be made one at a time; the second needs only the copied screen. Colours stay
 * palette numbers until a row's text is written.
 */
#include "console/slide_preview.h"

#include <cstring>
#include <utility>

#include "platform/pc.h"
#include "platform/pc_state.h"
#include "render/page_view.h"
#include "screen/drawn_cell.h"
#include "screen/palette.h"
#include "show/collect.h"
#include "slides/background.h"
#include "slides/load_reason.h"
#include "slides/slide_text.h"

namespace korvel {

namespace {

// Glyphs whose cell reads as its background: blanks and the lightest shade.
bool mostly_background(std::uint8_t glyph) {
  return glyph == 0 || glyph == ' ' || glyph == 0xFF || glyph == 0xB0;
}

int cell_colour(const Screen& screen, int column, int row) {
  // 25 screen rows make 13 pairs, so the last pair asks for row 25, past the cells; it reads as
  // black.
  if (row >= screen_rows) return 0;
  // Two bytes to a cell: with 80 columns, row 1, column 3 starts at byte 166.
  const std::size_t at = 2 * static_cast<std::size_t>(row * screen_columns + column);
  const DrawnCell cell =
      drawn_cell(screen.cells[at], screen.cells[at + 1], screen.blink_mode, true);
  return mostly_background(cell.glyph) || cell.fg == any_colour ? cell.bg : cell.fg;
}

void append_rgb(std::string& out, int colour, bool background) {
  const Rgb rgb = pc_colour_rgb(colour);
  out += background ? "\x1b[48;2;" : "\x1b[38;2;";
  out += std::to_string(rgb.r) + ";" + std::to_string(rgb.g) + ";" + std::to_string(rgb.b) + "m";
}

}  // namespace

// The console runs the renderer on a machine of its own (the virtual
// host's), so the show's screen is never touched.
bool preview_screen(const std::string& background_path, Screen& out, std::string& why) {
  reset_pc_state();
  BackgroundImage background;
  const BackgroundLoad read = read_background(background_path.c_str(), background);
  if (read.result != BackgroundResult::ok) {
    why = background_load_reason(read);
    return false;
  }
  SlideTextFile file;
  const TextLoad load = read_text_file(text_path_for(background_path).c_str(), file);
  if (load.result != TextResult::ok) {
    why = text_load_reason(load);
    return false;
  }
  // Installed only once both files have loaded, so the early returns have nothing to release.
  install_slide_text(std::move(file));
  // The background goes in first, as the text page is drawn over it.
  std::memcpy(screen_memory(), background.cells.data(), screen_bytes);
  start_text_view(slide_text.header);
  show_page(0);
  out = pc_state().screen;
  out.blink_mode = slide_text.header.bright_background != 0 ? 0 : 1;
  release_slide_text();
  return true;
}

std::vector<std::string> preview_rows(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 0; row < screen_rows; row += 2) {
    std::string line;
    // No colour is -1, so each row's first cell sets both; later cells write only changes.
    int fg = -1, bg = -1;
    for (int column = 0; column < screen_columns; ++column) {
      const int upper = cell_colour(screen, column, row);
      const int lower = cell_colour(screen, column, row + 1);
      if (upper != fg) append_rgb(line, fg = upper, false);
      if (lower != bg) append_rgb(line, bg = lower, true);
      line += "\u2580";
    }
    rows.push_back(line + "\x1b[m");
  }
  return rows;
}

}  // namespace korvel

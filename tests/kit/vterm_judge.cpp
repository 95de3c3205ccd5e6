/*
 * Checks the presenter by playing its bytes into a terminal and comparing what stands there with
 * the PC frame. The constructor opens the emulator and the model at one size; present() then takes
 * a frame's bytes from new_frame, feeds them to both, looks at the model's faults and compares
 * cells from the top left until one differs. The view and both terminals carry over from call to
 * call, so a judge must be given its frames in order.
 */
#include "tests/kit/vterm_judge.h"

#include <algorithm>

#include "screen/cp437.h"
#include "tests/kit/terminal_model.h"
#include "tests/kit/vga_palette.h"

namespace korvel::test {
namespace {

using korvel::ColorDepth;

char32_t expected_glyph(std::uint8_t glyph, const korvel::GlyphCaps& glyphs) {
  if (!glyphs.ascii) return glyph == ' ' ? U' ' : korvel::cp437_code_point(glyph);
  // In ASCII mode a glyph may be a byte of the alternate set, which shows as a DEC graphics
  // character and not as the byte itself.
  const korvel::AsciiGlyph ascii = korvel::ascii_glyph(glyph, glyphs);
  return ascii.alternate ? korvel::test::dec_graphics_glyph(ascii.byte)
                         : static_cast<char32_t>(ascii.byte);
}

// A colour as a comparable number: 0xRRGGBB, or 0x1000000 plus an index.
// The expectation is the tests' own table, never the product's palette.
int expected_colour(ColorDepth depth, int pc) {
  // Yellow, PC 14, has low bits 6, which is ANSI 3, and the bright bit adds 8: 0x1000000 + 11.
  if (depth == ColorDepth::basic16)
    return korvel::test::vterm_indexed + korvel::test::ansi_of_pc[pc & 7] + (pc & 8);
  if (depth == ColorDepth::palette256)
    return korvel::test::vterm_indexed + korvel::test::xterm_of_pc[pc];
  return korvel::test::vga_rgb[pc];
}

std::string describe(int column, int row, const char* what, long wanted, long shown) {
  return "cell (" + std::to_string(column + 1) + ", " + std::to_string(row + 1) + "): " + what +
         " " + std::to_string(shown) + ", wanted " + std::to_string(wanted);
}

}  // namespace

// caps is declared before model, so it is already set when the model takes its size from it.
VtermJudge::VtermJudge(const korvel::PresenterCaps& presenter_caps)
    : caps(presenter_caps), model(caps.columns, caps.rows) {
  korvel::test::open_vterm(terminal, caps.rows, caps.columns, !caps.glyphs.ascii);
}

VtermJudge::~VtermJudge() { korvel::test::close_vterm(terminal); }

std::string VtermJudge::present(const korvel::PcFrame& frame) {
  korvel::new_frame(view, frame, caps, out);
  // No bytes means nothing was drawn: the frame is not counted and its cells are not compared.
  if (out.empty()) return "";
  ++frames;
  korvel::test::feed_vterm(terminal, out);
  model.feed(out);
  if (!model.faults.empty()) return "the terminal model: " + model.faults.front();
  // The PC screen stands centred in a larger terminal.
  const int left = std::max(0, (caps.columns - korvel::screen_columns) / 2);
  const int top = std::max(0, (caps.rows - korvel::screen_rows) / 2);
  for (int i = 0; i < korvel::screen_cells; ++i) {
    const int row = i / korvel::screen_columns, column = i % korvel::screen_columns;
    const korvel::DrawnCell want =
        korvel::drawn_cell(frame.screen.cells[2 * i], frame.screen.cells[2 * i + 1],
                           frame.screen.blink_mode, frame.blink_on);
    const korvel::test::VtermCell cell =
        korvel::test::vterm_cell(terminal, top + row, left + column);
    const char32_t glyph = cell.glyph;
    const char32_t wanted_glyph = expected_glyph(want.glyph, caps.glyphs);
    if (glyph != wanted_glyph) return describe(column, row, "glyph", wanted_glyph, glyph);
    const int bg = expected_colour(caps.depth, want.bg);
    if (cell.bg != bg) return describe(column, row, "background", bg, cell.bg);
    // The background has been compared by now; any_colour leaves out just the foreground.
    if (want.fg == korvel::any_colour) continue;
    const int fg = expected_colour(caps.depth, want.fg);
    if (cell.fg != fg) return describe(column, row, "foreground", fg, cell.fg);
  }
  return "";
}

korvel::GlyphCaps xterm_ascii_glyphs() {
  return korvel::ascii_glyph_caps("\x1b(0", "\x1b(B",
                                  "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
}

}  // namespace korvel::test

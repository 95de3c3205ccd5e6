// Random screens through the presenter, frame after frame, into the tests'
// terminal model: every frame's bytes hold no control but the presenter's
// own sequences (the model notes any stray C0 or C1 byte, unknown sequence,
// write past the edge or scroll), leave the synchronised update closed, and
// leave the terminal showing exactly the newest screen, centred in blank
// margins. Some frames are dropped unwritten, as when the terminal is busy:
// the next one must still bring the terminal to the newest screen.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/checks.h"
#include "screen/cp437.h"
#include "terminal_codec/ascii_glyphs.h"
#include "terminal_codec/presenter.h"
#include "tests/kit/terminal_model.h"
#include "tests/kit/vga_palette.h"

using namespace korvel;
using korvel::fuzz::check;
using test::ModelCell;
using test::TerminalModel;

namespace {

// The colour the model shows for a PC colour at a depth: 16 colours and 24
// bits show the VGA palette, 256 colours the cube or grey entry chosen.
int shown_colour(int pc, ColorDepth depth) {
  if (depth != ColorDepth::palette256) return test::vga_rgb[pc];
  return test::xterm256_rgb(test::xterm_of_pc[pc]);
}

void check_screen(const TerminalModel& model, const PcFrame& f, const PresenterCaps& caps) {
  const int columns = std::min(caps.columns, screen_columns);
  const int rows = std::min(caps.rows, screen_rows);
  const int left = std::max(0, (caps.columns - screen_columns) / 2);
  const int top = std::max(0, (caps.rows - screen_rows) / 2);
  for (int y = 0; y < caps.rows; ++y) {
    for (int x = 0; x < caps.columns; ++x) {
      const ModelCell& got = model.at(x, y);
      const int c = x - left, r = y - top;
      if (c < 0 || c >= columns || r < 0 || r >= rows) {
        check(got == ModelCell{}, "a margin cell drawn");
        continue;
      }
      const int i = r * screen_columns + c;
      const DrawnCell want = drawn_cell(f.screen.cells[2 * i], f.screen.cells[2 * i + 1],
                                        f.screen.blink_mode, f.blink_on);
      const char32_t glyph = caps.glyphs.ascii
                                 ? static_cast<char32_t>(ascii_glyph(want.glyph, caps.glyphs).byte)
                                 : cp437_code_point(want.glyph);
      check(got.glyph == glyph, "a cell shows another glyph");
      check(got.bg == shown_colour(want.bg, caps.depth), "a cell shows another background");
      if (glyph != U' ' && want.fg != any_colour) {
        check(got.fg == shown_colour(want.fg, caps.depth), "a cell shows another foreground");
      }
    }
  }
}

void edit(PcFrame& f, fuzz::Input& in) {
  const std::uint8_t op = in.next();
  switch (op & 7) {
    case 0:
    case 1: {  // a run of cells
      const int start = (in.next() << 8 | in.next()) % screen_cells;
      const int run = 1 + in.next() % 80;
      for (int k = start; k < std::min(start + run, screen_cells); ++k) {
        f.screen.cells[2 * k] = in.next();
        f.screen.cells[2 * k + 1] = in.next();
      }
      break;
    }
    case 2: {  // the whole screen in one cell
      const std::uint8_t ch = in.next(), attr = in.next();
      for (int k = 0; k < screen_cells; ++k) {
        f.screen.cells[2 * k] = ch;
        f.screen.cells[2 * k + 1] = attr;
      }
      break;
    }
    case 3: {  // rows pushed down or up by some lines, as a push transition does
      const int lines = 1 + in.next() % 24;
      const std::size_t bytes = static_cast<std::size_t>(screen_rows - lines) * 160;
      if (op & 8) {
        std::memmove(f.screen.cells.data() + lines * 160, f.screen.cells.data(), bytes);
      } else {
        std::memmove(f.screen.cells.data(), f.screen.cells.data() + lines * 160, bytes);
      }
      break;
    }
    case 4: {  // columns pushed left or right
      const int steps = 1 + in.next() % 79;
      for (int r = 0; r < screen_rows; ++r) {
        std::uint8_t* row = f.screen.cells.data() + r * 160;
        const std::size_t bytes = static_cast<std::size_t>(screen_columns - steps) * 2;
        if (op & 8) {
          std::memmove(row + steps * 2, row, bytes);
        } else {
          std::memmove(row, row + steps * 2, bytes);
        }
      }
      break;
    }
    case 5:
      f.screen.blink_mode = op & 8 ? 1 : 0;
      f.blink_on = (op & 16) != 0;
      break;
    case 6:
      f.cursor_visible = (op & 8) != 0;
      f.cursor_column = 1 + in.next() % screen_columns;
      f.cursor_row = 1 + in.next() % screen_rows;
      break;
    case 7:
      f.bells = in.next() % 3;
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in{data, size};
  const std::uint8_t kind = in.next();
  PresenterCaps caps;
  constexpr ColorDepth depths[] = {ColorDepth::truecolor, ColorDepth::palette256,
                                   ColorDepth::basic16};
  caps.depth = depths[kind % 3];
  caps.glyphs.ascii = (kind & 4) != 0;  // ASCII stand-ins, no alternate set
  caps.columns = 20 + in.next() % 120;
  caps.rows = 5 + in.next() % 40;
  TerminalModel model(caps.columns, caps.rows);
  TerminalView view;
  static PcFrame frame;
  frame = PcFrame{};
  std::string out;
  for (int frames = 0; frames < 48 && !in.empty(); ++frames) {
    const std::uint8_t edits = in.next();
    for (int e = 0; e <= edits % 8 && !in.empty(); ++e) edit(frame, in);
    new_frame(view, frame, caps, out);
    if (edits & 0x80) {  // the terminal could not take the frame
      view = TerminalView{};
      frame.bells = 0;
      continue;
    }
    const int bells_before = model.bells;
    model.feed(out);
    if (!model.faults.empty()) {
      std::fprintf(stderr, "presenter_fuzz: %s\n", model.faults.front().c_str());
      std::abort();
    }
    check(model.sync_depth == 0, "a synchronised update left open");
    // Bells asked for in one frame ring once.
    check((model.bells - bells_before == 1) == (frame.bells > 0), "the wrong number of bells");
    frame.bells = 0;
    check_screen(model, frame, caps);
  }
  return 0;
}

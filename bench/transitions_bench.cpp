// Each effect presented to a terminal at every wait, as the terminal host
// does: the bytes the presenter sends against the least that the changed
// cells need, and the effect's virtual sum of waits.
//
// The least counts, for every frame, each cell whose drawn look changed once
// (its glyph in UTF-8) plus the colour changes it needs in screen order, in
// the shortest SGR the colour depth allows. Cursor moves and the frame's
// synchronised-update brackets are not in it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/transition_screens.h"
#include "platform/pc_state.h"
#include "platform/virtual/virtual_host.h"
#include "programs/headless/snapshots.h"
#include "screen/cp437.h"
#include "screen/palette.h"
#include "show/program_state.h"
#include "terminal_codec/presenter.h"
#include "transitions/transition.h"

namespace korvel {
namespace {

int digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

int colour_length(ColorDepth depth, int colour, bool background) {
  if (depth == ColorDepth::basic16) return background && (colour & 8) ? 3 : 2;
  const Rgb rgb = pc_colour_rgb(colour);
  return 5 + digits(rgb.r) + 1 + digits(rgb.g) + 1 + digits(rgb.b);
}

struct Pen {
  int fg = -1;
  int bg = -1;
};

// The shortest SGR that moves the pen to the cell's colours (0 when none).
int least_colour_bytes(ColorDepth depth, Pen& pen, const DrawnCell& cell) {
  const bool fg = cell.fg != any_colour && cell.fg != pen.fg;
  const bool bg = cell.bg != pen.bg;
  if (!fg && !bg) return 0;
  int length = 3;  // ESC [ ... m
  if (fg) length += colour_length(depth, cell.fg, false);
  if (bg) length += colour_length(depth, cell.bg, true);
  if (fg && bg) ++length;
  if (fg) pen.fg = cell.fg;
  pen.bg = cell.bg;
  return length;
}

struct Cost {
  std::int64_t sent = 0;
  std::int64_t least = 0;
  std::int64_t changed_cells = 0;
  std::int64_t frames = 0;
};

void count_least(const std::uint8_t* before, const std::uint8_t* after, ColorDepth depth, Pen& pen,
                 Cost& cost) {
  for (int i = 0; i < screen_cells; ++i) {
    const DrawnCell was = drawn_cell(before[2 * i], before[2 * i + 1], 1, true);
    const DrawnCell now = drawn_cell(after[2 * i], after[2 * i + 1], 1, true);
    if (was == now) continue;
    ++cost.changed_cells;
    cost.least += static_cast<std::int64_t>(std::strlen(cp437_utf8(now.glyph)));
    cost.least += least_colour_bytes(depth, pen, now);
  }
}

// The terminal as the presenter leaves it, and what it cost to get there.
struct Presenting {
  PresenterCaps caps;
  TerminalView view;
  PcFrame frame;
  Pen pen;
  Cost cost;
  std::string out;
};

void present(const std::uint8_t* screen, Presenting& p) {
  count_least(p.frame.screen.cells.data(), screen, p.caps.depth, p.pen, p.cost);
  std::memcpy(p.frame.screen.cells.data(), screen, screen_bytes);
  new_frame(p.view, p.frame, p.caps, p.out);
  p.cost.sent += static_cast<std::int64_t>(p.out.size());
  p.cost.frames += p.out.empty() ? 0 : 1;
}

// Snapshots every millisecond catch the screen of every wait at least once;
// the presenter sends nothing for the repeats.
Cost present_effect(int n, const std::uint8_t* image, ColorDepth depth) {
  reset_program_state();
  fill_old_screen(screen_memory());
  for (int t = 0; t <= longest_effect_ms; ++t) virtual_snapshot_at(t * 1000LL, "");
  Presenting p;
  p.caps = PresenterCaps{depth, 80, 25, {}};
  std::memcpy(p.frame.screen.cells.data(), screen_memory(), screen_bytes);
  new_frame(p.view, p.frame, p.caps, p.out);  // the old screen, already on the terminal
  p.pen = Pen{p.view.pen_fg, p.view.pen_bg};
  run_effect(n, image);
  for (const VirtualSnapshot& shot : virtual_snapshots()) present(shot.screen.cells.data(), p);
  // What the effect wrote after its last wait shows at the viewer's first.
  present(screen_memory(), p);
  return p.cost;
}

void BM_transition(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const ColorDepth depth = state.range(1) == 16 ? ColorDepth::basic16 : ColorDepth::truecolor;
  static std::uint8_t image[screen_bytes];
  fill_image(image);
  Cost cost;
  for (auto _ : state) cost = present_effect(n, image, depth);
  state.counters["bytes_sent"] = static_cast<double>(cost.sent);
  state.counters["least_bytes"] = static_cast<double>(cost.least);
  state.counters["sent_per_least"] =
      cost.least > 0 ? static_cast<double>(cost.sent) / static_cast<double>(cost.least) : 0.0;
  state.counters["changed_cells"] = static_cast<double>(cost.changed_cells);
  state.counters["frames"] = static_cast<double>(cost.frames);
  state.counters["waits_ms"] = static_cast<double>(virtual_elapsed_us()) / 1000.0;
}

BENCHMARK(BM_transition)
    ->ArgsProduct({benchmark::CreateDenseRange(0, transition_count - 1, 1), {16, 24}})
    ->ArgNames({"effect", "colour_bits"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvel

#include "viewer/viewer_loop.h"

#include <algorithm>
#include <cstdint>

#include "platform/key_codes.h"
#include "render/page_view.h"
#include "slides/slide_text.h"
#include "viewer/command_table.h"
#include "viewer/input_events.h"
#include "viewer/standing_notice.h"
#include "viewer/viewer_state.h"

namespace korvel {

namespace {

std::int16_t clamp_top(int top, std::int16_t max_top) {
  return static_cast<std::int16_t>(std::clamp<int>(top, 0, max_top));
}

// The page, and the standing notice over the bottom row when there is one.
void show_view(std::int16_t top) {
  show_page(top);
  draw_standing_notice();
}

// The first page is drawn here and again in the first pass: every draw
// carries the colour state on, so the count of draws shows on the screen.
// A resumed run keeps the page (as far as the text now reaches), the pause
// and the pace the keys set.
ViewerRun start_run() {
  ViewerRun run;
  const int spare = slide_text.line_count - slide_text.header.page_lines;
  run.max_top = static_cast<std::int16_t>(std::max(spare, 0));
  if (viewer_state.resume) {
    viewer_state.resume = false;
    run.top_line = clamp_top(viewer_state.resume_top, run.max_top);
    run.auto_advance = viewer_state.resume_auto_advance;
  } else {
    viewer_state.advance_delay = slide_text.advance_delay;
  }
  show_view(run.top_line);
  run.advance_tick = read_ticks();
  run.clock_tick = run.advance_tick;
  return run;
}

// Held, the last page waits for a key like a paused one.
bool stands_held(const ViewerRun& run) { return viewer_state.hold && run.top_line >= run.max_top; }

// Until the next automatic step nothing but input changes the screen, so the
// machine may sleep that long; with the scrolling paused, until input.
void tell_idle_time(const ViewerRun& run) {
  if (run.auto_advance != 1 || stands_held(run)) {
    idle_until_input();
    return;
  }
  const auto delay = static_cast<TickCount>(std::max<std::int16_t>(viewer_state.advance_delay, 0));
  idle_until_tick(run.advance_tick + delay + 1);
}

// False when the last page has stood long enough without input. The wait
// runs whatever the pause and the lock say.
bool read_pass_input(ViewerRun& run) {
  if (run.top_line < run.max_top || viewer_state.hold) {
    const bool held = stands_held(run);
    tell_idle_time(run);
    run.key = poll_input();
    // Scrolling back from a held last page starts its pace afresh.
    if (held && run.key != keys::none) run.advance_tick = read_ticks();
    return true;
  }
  const std::int32_t wait = 2 * std::int32_t{viewer_state.advance_delay};
  run.key = wait_input(wait);
  if (run.key == keys::none) return false;
  run.advance_tick = read_ticks();
  return true;
}

// Tick readings compare unsigned; a reading behind the mark means the clock
// passed midnight, and the count starts again from there.
void automatic_step(ViewerRun& run) {
  run.clock_tick = read_ticks();
  if (run.advance_tick > run.clock_tick) run.advance_tick = run.clock_tick;
  const auto delay = static_cast<TickCount>(viewer_state.advance_delay);
  if (run.clock_tick - run.advance_tick <= delay) return;
  run.top_line = clamp_top(run.top_line + 1, run.max_top);
  run.advance_tick = run.clock_tick;
  show_view(run.top_line);
}

// A file of the show changed: the sequence looks, and the viewer starts
// again where it stands.
void hand_changes_over(ViewerRun& run) {
  viewer_state.resume = true;
  viewer_state.resume_top = run.top_line;
  viewer_state.resume_auto_advance = run.auto_advance;
  run.result = keys::files_changed;
}

// The announcements of file changes and of the console's slide go through
// whatever the lock says (a slide asked for only while unlocked); an
// announcement that a wait inside a command dropped (the help panel, a
// notice, the blank screen) is made good here, and one whose news was taken
// already is dropped.
void handle_key(ViewerRun& run) {
  if (run.key == keys::files_changed || run.key == keys::go_to) {
    if (!file_changes_waiting() && !slide_request_waiting()) return;
    run.key = file_changes_waiting() ? keys::files_changed : keys::go_to;
  }
  if (run.key == keys::files_changed) {
    hand_changes_over(run);
    return;
  }
  if (run.key == keys::f3)
    viewer_state.keyboard_lock = static_cast<std::uint16_t>(1 - viewer_state.keyboard_lock);
  if (viewer_state.keyboard_lock == 0) perform_command(run);
  if (run.result != keys::none) return;
  if (file_changes_waiting()) {
    hand_changes_over(run);
  } else if (slide_request_waiting() && viewer_state.keyboard_lock == 0) {
    run.result = keys::go_to;
  }
}

void finish_pass(ViewerRun& run) {
  if (viewer_state.advance_delay < 0) viewer_state.advance_delay = 0;
  move_cursor(1, 1);
  if (run.auto_advance == 1 && !stands_held(run)) automatic_step(run);
  // While paused clock_tick keeps the last step's reading, so an input on the
  // last page may have set advance_tick past it; it is pulled back to it.
  if (run.advance_tick > run.clock_tick) run.advance_tick = run.clock_tick;
  run.top_line = clamp_top(run.top_line, run.max_top);
}

}  // namespace

KeyCode run_viewer() {
  ViewerRun run = start_run();
  for (;;) {
    if (stop_requested() != 0) return keys::escape;
    if (run.key != keys::none) show_view(run.top_line);
    if (!read_pass_input(run)) return stop_requested() != 0 ? keys::escape : keys::f6;
    handle_key(run);
    if (run.result != keys::none) return run.result;
    finish_pass(run);
  }
}

}  // namespace korvel

/*
 * Runs a program on a pty and turns its output into timed screen changes. start_watch clears the
 * model and starts the child; from then on pump is the single step that reads, feeds the model,
 * compares it with libvterm's replay and counts the bytes of the update. wait_for_row and
 * drain_for loop over pump against a deadline. They share the Watch, so a test of the screen
 * speaks only of the bytes pumped so far.
 */
#include "bench/watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvel {

namespace {

const std::vector<std::string> child_env = {"TERM=xterm-256color", "COLORTERM=truecolor",
                                            "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};

// The two replays of the same bytes, glyph by glyph, whenever neither is
// inside an update.
void compare_replays(Watch& w) {
  const SlowLink& l = *w.link;
  if (l.terminal.vt == nullptr || l.replay_depth != 0 || w.model.terminal.sync_depth != 0) return;
  for (int row = 0; row < model_rows; ++row) {
    for (int column = 0; column < model_columns; ++column) {
      const char32_t model = w.model.terminal.at(column, row).glyph;
      const char32_t vterm = link_glyph(l, column, row);
      if (model == vterm) continue;
      // One disagreement is counted per read, however many cells differ, and only the first of the
      // whole watch is described.
      if (w.replay_disagreements++ == 0) {
        w.first_disagreement = "row " + std::to_string(row) + " column " + std::to_string(column) +
                               ": model U+" + std::to_string(static_cast<unsigned>(model)) +
                               ", libvterm U+" + std::to_string(static_cast<unsigned>(vterm)) +
                               " after " + std::to_string(l.received) + " bytes";
      }
      return;
    }
  }
}

}  // namespace

bool start_watch(Watch& w, const std::vector<std::string>& argv) {
  reset_screen_model(w.model);
  if (w.link == nullptr) {
    // The link now points into the Watch itself, which is why a Watch cannot be copied.
    open_slow_link(w.answering, 0, model_columns, model_rows);
    w.link = &w.answering;
  }
  w.session.line = pty_line_of(*w.link);
  w.update_bytes = w.largest_update = 0;
  w.replay_disagreements = 0;
  w.first_disagreement.clear();
  if (start_on_pty(w.session, argv, child_env)) return true;
  std::fprintf(stderr, "cannot start %s on a pty\n", argv[0].c_str());
  return false;
}

Seen pump(Watch& w, std::int64_t timeout_us) {
  Seen seen;
  const std::string bytes = read_output(w.session, timeout_us, &seen.at);
  seen.bytes = bytes.size();
  if (!bytes.empty()) {
    seen.updated = feed_screen_model(w.model, bytes.data(), bytes.size(), &seen.changed);
  }
  if (!bytes.empty()) compare_replays(w);
  w.update_bytes += bytes.size();
  // A read belongs whole to the update it completes: reads of 300 and 500 bytes, the second
  // completing it, count as 800.
  if (seen.updated) {
    w.largest_update = std::max(w.largest_update, w.update_bytes);
    w.update_bytes = 0;
  }
  return seen;
}

bool row_shows(const ScreenModel& m, int row, const std::string& text) {
  if (row != any_row) return model_row_has(m, row, text);
  for (int r = 0; r < model_rows; ++r) {
    if (model_row_has(m, r, text)) return true;
  }
  return false;
}

std::int64_t wait_for_row(Watch& w, int row, const std::string& text, bool present,
                          std::int64_t timeout_us) {
  const std::int64_t deadline = steady_now_us() + timeout_us;
  if (row_shows(w.model, row, text) == present) return steady_now_us();
  while (steady_now_us() < deadline) {
    const Seen seen = pump(w, deadline - steady_now_us());
    // Tested only after a completed update, so a half-drawn row does not count; the time is the
    // read's arrival, not the moment of the test.
    if (seen.updated && row_shows(w.model, row, text) == present) return seen.at;
  }
  return -1;
}

void drain_for(Watch& w, std::int64_t duration_us) {
  const std::int64_t until = steady_now_us() + duration_us;
  while (steady_now_us() < until) pump(w, until - steady_now_us());
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // Of 20 values, p 90 gives rank 18, index 17; p 0 gives rank 0, raised to 1, the minimum.
  const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
  const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
  return values[std::min(index, values.size() - 1)];
}

}  // namespace korvel

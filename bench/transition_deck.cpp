#include "bench/transition_deck.h"

#include <algorithm>
#include <cstdio>

#include "bench/bench_decks.h"
#include "transitions/effects.h"
#include "transitions/random.h"
#include "transitions/transition.h"

namespace korvel {

// Which slide names a background in the deck: S01, S02, ...
std::string slide_name(const std::string& dir, int number, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "/S%02d.%s", number, extension);
  return dir + name;
}

// ---------------------------------------------------------------- transitions

// The effects a seed plays, in order, with the program's own generator and
// its rule against repeats.
std::vector<int> effect_sequence(std::uint32_t seed, int count) {
  seed_random(seed);
  std::vector<int> sequence;
  int last = 0;
  while (static_cast<int>(sequence.size()) < count) {
    int n = effect_for_random(next_random());
    while (n == last) n = effect_for_random(next_random());
    sequence.push_back(n);
    last = n;
  }
  return sequence;
}

// How many transitions it takes until every effect has played `repeats`
// times; 0 when the sequence is too short for that.
int transitions_needed(const std::vector<int>& sequence, int repeats) {
  int counts[transition_count] = {};
  int missing = transition_count;
  for (std::size_t k = 0; k < sequence.size(); ++k) {
    if (++counts[sequence[k]] == repeats) --missing;
    if (missing == 0) return static_cast<int>(k) + 1;
  }
  return 0;
}

std::uint32_t shortest_seed(int repeats, int limit) {
  std::uint32_t best_seed = 1;
  int best = limit + 1;
  for (std::uint32_t seed = 1; seed <= 20000; ++seed) {
    const int needed = transitions_needed(effect_sequence(seed, limit), repeats);
    if (needed > 0 && needed < best) {
      best = needed;
      best_seed = seed;
    }
  }
  return best_seed;
}

std::string slide_marker(int slide) {
  char marker[16];
  std::snprintf(marker, sizeof marker, "N%02d", 10 + slide);
  return marker;
}

// Consecutive slides differ in every glyph, so each step of an effect shows.
bool make_marked_deck(const std::string& dir, int slides, int text_lines) {
  const TextWindow window{2, 4, marker_row + 1, marker_column + 1, 0x1F};
  for (int i = 0; i < slides; ++i) {
    const bool odd = i % 2 != 0;
    // Every line names the slide, so it shows whatever the scroll.
    std::vector<std::string> lines(static_cast<std::size_t>(std::max(text_lines, 1)),
                                   slide_marker(i));
    if (!write_background(slide_name(dir, i + 1, "DEB"), odd ? 0xB0 : 0xB2, odd ? 0x1E : 0x2F) ||
        !write_text(slide_name(dir, i + 1, "DET"), window, lines)) {
      return false;
    }
  }
  return true;
}

// Two lines in a window of two: the loader blanks the last, so the page
// never scrolls and the show moves on after 2 x 2 + 1 ticks.
bool make_transition_deck(const std::string& dir) {
  return make_marked_deck(dir, transition_slides, 2);
}

bool shows_whole_slide(const ScreenModel& m, int slide) {
  const char32_t glyph = slide % 2 != 0 ? U'\u2591' : U'\u2593';
  if (model_text(m, marker_row, marker_column, 3) != slide_marker(slide)) return false;
  for (int i = 0; i < model_columns * model_rows; ++i) {
    const int row = i / model_columns, column = i % model_columns;
    const bool in_window = row >= marker_row && row <= marker_row + 2 && column >= marker_column &&
                           column < marker_column + 4;
    if (!in_window && m.terminal.grid[static_cast<std::size_t>(i)].glyph != glyph) return false;
  }
  return true;
}

// Transition k begins with the first frame that changes a glyph after the
// page of slide k - 1, and ends with the frame that shows the page of its
// own slide: the viewer draws it as soon as the effect's last wait is over.
bool time_one_transition(Watch& w, int slide, EffectTiming* timing, std::int64_t timeout_us) {
  const std::int64_t deadline = steady_now_us() + timeout_us;
  std::int64_t start = -1;
  std::size_t frame_bytes = 0;
  while (steady_now_us() < deadline) {
    const Seen seen = pump(w, deadline - steady_now_us());
    frame_bytes += seen.bytes;
    if (!seen.updated) continue;
    timing->last_frame_bytes = frame_bytes;
    frame_bytes = 0;
    if (start < 0 && seen.changed == 0) continue;
    if (start < 0) start = seen.at;
    ++timing->frames;
    if (model_text(w.model, marker_row, marker_column, 3) == slide_marker(slide)) {
      timing->wall_us = seen.at - start;
      timing->shown_at = seen.at;
      return true;
    }
  }
  return false;
}

}  // namespace korvel

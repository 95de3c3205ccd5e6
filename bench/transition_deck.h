// The deck the transition measurements play: four slides whose consecutive
// backgrounds differ in every glyph, each with a two-line text that never
// scrolls and names its slide, and the seeds that play every effect soonest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/watch.h"

namespace korvel {

// Which slide names a background in the deck: S01, S02, ...
std::string slide_name(const std::string& dir, int number, const char* extension);

// The effects a seed plays, in order, with the program's own generator and
// its rule against repeats.
std::vector<int> effect_sequence(std::uint32_t seed, int count);
// How many transitions it takes until every effect has played `repeats`
// times; 0 when the sequence is too short for that.
int transitions_needed(const std::vector<int>& sequence, int repeats);
std::uint32_t shortest_seed(int repeats, int limit);

inline constexpr int transition_slides = 4;
inline constexpr int marker_row = 11;  // the window's first row, from 0
inline constexpr int marker_column = 37;

// The text that names slide k (from 0) in the window's first row.
std::string slide_marker(int slide);
bool make_transition_deck(const std::string& dir);
// slides of that deck's kind, each text of text_lines lines that all name
// the slide: more than two scroll in the window, three ticks a line.
bool make_marked_deck(const std::string& dir, int slides, int text_lines);
// True when every cell outside the text window (its two rows and the page
// label below) shows slide's background and the window names it.
bool shows_whole_slide(const ScreenModel& m, int slide);

struct EffectTiming {
  int effect = 0;
  std::int64_t wall_us = 0;
  int frames = 0;
  std::size_t last_frame_bytes = 0;  // of the update that showed the page
  std::size_t step_bytes = 0;        // of the update before it, the effect's last step
  std::int64_t shown_at = 0;         // when it arrived
};

// Transition k begins with the first frame that changes a glyph after the
// page of slide k - 1, and ends with the frame that shows the page of its
// own slide: the viewer draws it as soon as the effect's last wait is over.
bool time_one_transition(Watch& w, int slide, EffectTiming* timing, std::int64_t timeout_us);

}  // namespace korvel

// The virtual machine walking through a show by itself, for exports: it
// takes a snapshot of each slide (or each page) once the slide stands, then
// presses the key that goes on, and stops after the last one. It can also
// keep what a terminal would have been sent, with the virtual times.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

enum class WalkPages { first, all };

// The most screens one walk takes; a show with more pages ends there.
inline constexpr int walk_screen_limit = 10000;

// Snapshots are named NN-NAME (slide number from 01, background file name
// without its extension), NN-NAME-PP for each page with WalkPages::all.
void virtual_walk_show(WalkPages pages);
// True when the walk ended at walk_screen_limit rather than at the last page.
bool virtual_walk_cut_short();

// From now on, keep each changed screen as terminal bytes (24-bit colour,
// an 80 x 25 terminal) and a marker, named like the snapshot, at every
// screen the walk takes.
void virtual_record_terminal();

struct RecordedEvent {
  std::int64_t at_us;
  char code;  // 'o' output, 'm' marker
  std::string data;
};
const std::vector<RecordedEvent>& virtual_recorded_events();

// Called by the virtual host: at each present, and when a key poll begins.
void walk_note_present();
void walk_note_poll();
void reset_show_walk();

}  // namespace korvel

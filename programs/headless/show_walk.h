// The virtual machine walking through a show by itself, for exports: it
// takes a snapshot of each slide (or each page) once the slide stands, then
// presses the key that goes on, and stops after the last one. It can also
// keep what a terminal would have been sent, with the virtual times.
#pragma once

#include <vector>

#include "export/asciicast.h"

namespace korvel {

enum class WalkPages { first, all };

// The most screens one walk takes; a show with more pages ends there.
inline constexpr int walk_screen_limit = 10000;

// Snapshots are named NN-NAME (slide number from 01, background file name
// without its extension), NN-NAME-PP for each page with WalkPages::all.
// The walk watches the virtual machine through its tap, from the call on
// (after virtual_reset()).
void walk_show(WalkPages pages);
// True when the walk ended at walk_screen_limit rather than at the last page.
bool walk_cut_short();

// From now on, keep each changed screen as terminal bytes (24-bit colour,
// an 80 x 25 terminal) and a marker ('o' and 'm' events), named like the
// snapshot, at every screen the walk takes.
void walk_record_terminal();
const std::vector<CastEvent>& walk_recorded_events();

void reset_show_walk();

}  // namespace korvel

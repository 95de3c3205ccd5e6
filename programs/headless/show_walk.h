// The virtual machine walking through a show by itself, for exports: it
// takes a snapshot of each slide (or each page) once the slide stands, then
// presses the key that goes on, and stops after the last one. It can also
// keep what a terminal would have been sent, with the virtual times.
#pragma once

#include <cstdint>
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
// True when the walk went on to the last page of the last slide (not when
// the show ended before, at a slide it could not load).
bool walk_completed();
// The screens the walk took.
int walk_screens_taken();

// From now on, keep each changed screen as terminal bytes (24-bit colour,
// an 80 x 25 terminal) and a marker ('o' and 'm' events), named like the
// snapshot, at every screen the walk takes; without a walk, a marker named
// after the slide (NN-NAME) when each slide first stands, as korvel --record
// marks them.
void walk_record_terminal();
const std::vector<CastEvent>& walk_recorded_events();
// The same events with each screen the walk took standing `stand_us` after
// its marker (the walk itself goes on at once), and the last one too.
std::vector<CastEvent> walk_events_standing(std::int64_t stand_us);

void reset_show_walk();

}  // namespace korvel

// The show itself: the slides of the list, one after another, in a circle.
#pragma once

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/pc.h"
#include "show/show_list.h"

namespace korvel {

inline constexpr KeyCode key_escape = keys::escape;
inline constexpr KeyCode key_previous_slide = keys::f5;
inline constexpr KeyCode key_next_slide = keys::f6;

// The slide shown after the one at current when the viewer returned result,
// wrapping at both ends of a list of count slides.
int next_slide_index(int current, KeyCode result, int count);

// Runs from the slide at `first` until the viewer returns Esc, a slide
// cannot be loaded, or something outside the show asks it to end. With
// `go_on` a slide that cannot be loaded ends nothing: a notice stands in for
// it (viewer/failed_slide.h). The list holds at least one entry.
void run_show(const ShowList& list, int first = 0, bool go_on = false);

// How a talk plays: where it starts, whether a slide that cannot be loaded
// ends it, and, under --watch, the patterns its files came from: the
// show follows their folders, draws the standing slide again when one of its
// files changes, and collects the patterns again at the next slide change
// once any file there changed. A file that does not load never ends it.
struct ShowPlay {
  int first = 0;
  bool go_on = false;
  bool watch = false;
  std::vector<std::string> patterns;
};
void run_show(const ShowList& list, const ShowPlay& play);

}  // namespace korvel

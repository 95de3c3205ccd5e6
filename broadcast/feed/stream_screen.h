// A screen of the show as a broadcast carries it, with where the show
// stands: what korvel hands its publisher and what the stream tells viewers.
#pragma once

#include <string>

#include "screen/screen.h"

namespace korvel {

// Where the show stands, as a viewer is told it.
struct SlideMark {
  int slide = 0;  // from 1; 0 before the first slide
  int slides = 0;
  int top_line = 0;
  int page_lines = 0;
  int line_count = 0;
  std::string name;  // the background's file name
  bool operator==(const SlideMark&) const = default;
};

// One screen as the show presents it, and where the show stands.
struct StreamScreen {
  Screen screen;
  SlideMark mark;
  bool operator==(const StreamScreen&) const = default;
};

}  // namespace korvel

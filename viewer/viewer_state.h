// Program-wide state of the viewer: it lives for the whole run.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

struct ViewerState {
  std::uint8_t mouse_present = 0;   // set at start-up from mouse_reset()
  std::uint16_t keyboard_lock = 0;  // only F3 changes it; kept across slides
  std::uint8_t blink_flag = 1;      // 1: bit 7 blinks; 0: bright backgrounds
  // The scrolling pace in force, in ticks: the slide's own when its viewer
  // starts, then as the speed keys change it.
  std::int16_t advance_delay = 0;
  // For a talk (--hold): the last page stands until a key moves on, PgDn
  // and PgUp step over the slide's ends, and b and . blank the screen.
  bool hold = false;
  // A viewer that returned keys::files_changed, to be started again where it
  // stood: its page and whether it was paused. The next run takes it.
  bool resume = false;
  std::int16_t resume_top = 0;
  int resume_auto_advance = 1;
  // One row over the bottom of the slide while it stands (a file of the
  // slide that no longer loads, under --watch); empty: none.
  std::string standing_notice;
};
inline ViewerState viewer_state;

inline void reset_viewer_state() { viewer_state = ViewerState{}; }

}  // namespace korvel

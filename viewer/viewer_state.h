// Program-wide state of the viewer: it lives for the whole run.
#pragma once

#include <cstdint>

namespace korvel {

struct ViewerState {
  std::uint8_t mouse_present = 0;   // set at start-up from mouse_reset()
  std::uint16_t keyboard_lock = 0;  // only F3 changes it; kept across slides
  std::uint8_t blink_flag = 1;      // 1: bit 7 blinks; 0: bright backgrounds
};
inline ViewerState viewer_state;

inline void reset_viewer_state() { viewer_state = ViewerState{}; }

}  // namespace korvel

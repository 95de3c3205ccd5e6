// The viewer's commands by KeyCode, and the state of one viewer run they act on.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace korvel {

// The slowest pace the speed keys reach: advance_delay is 16 bits wide, so
// slowing down stops here instead of wrapping to a negative delay.
inline constexpr std::int16_t max_advance_delay = 32767;

// One run of the viewer over the loaded text; every slide starts afresh.
struct ViewerRun {
  std::int16_t top_line = 0;   // first line in the window
  std::int16_t max_top = 0;    // top_line that shows the last page
  KeyCode key = 1;             // this pass's input; non-zero redraws next pass
  int auto_advance = 1;        // 0 while paused (F9)
  TickCount advance_tick = 0;  // the next automatic step is timed from here
  TickCount clock_tick = 0;    // reading of the latest automatic step
  KeyCode result = 0;          // non-zero: the run ends with this code
};

// Performs the command of run.key; a code without one shows the notice.
void perform_command(ViewerRun& run);

// True when the code has a command of its own.
bool has_command(KeyCode code);

}  // namespace korvel

/*
 * Flips the blink flag between 0 and 1 and sets the mode to match.
 */
#include "viewer/blink_command.h"

#include "platform/pc.h"
#include "viewer/viewer_state.h"

namespace korvel {

void toggle_blink() {
  viewer_state.blink_flag = static_cast<std::uint8_t>(1 - viewer_state.blink_flag);
  set_blink_mode(viewer_state.blink_flag);
}

}  // namespace korvel

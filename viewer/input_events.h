// Keyboard and mouse, seen as KeyCode values: the mouse arrives as the codes
// of the keys whose commands it stands for.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace korvel {

// One look at the mouse (when present) and the keyboard; never waits. At most
// one event, consumed; 0 when nothing is pending.
KeyCode poll_input();

// Polls until an event arrives, or until more than timeout ticks have passed
// (0), or until something outside the show asks it to stop (0).
KeyCode wait_input(std::int32_t timeout);

// Polls until any event arrives and returns it; 0 when a stop is requested.
KeyCode poll_until_any();

}  // namespace korvel

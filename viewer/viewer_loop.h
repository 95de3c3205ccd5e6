// The viewer: shows the loaded text in its window, scrolls it by itself,
// answers keys and mouse, and says where the show goes next.
#pragma once

#include "platform/pc.h"

namespace korvel {

// keys::escape (end the show), keys::f5 (previous slide) or keys::f6
// (following slide; also when the last page has stood for twice the delay).
// Returns keys::escape as soon as something outside the show asks it to stop.
KeyCode run_viewer();

}  // namespace korvel

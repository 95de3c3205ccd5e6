// The viewer: shows the loaded text in its window, scrolls it by itself,
// answers keys and mouse, and says where the show goes next.
#pragma once

#include "platform/pc.h"

namespace korvel {

// 27 (Esc: end the show), 0x3F00 (previous slide) or 0x4000 (following
// slide; also when the last page has stood for twice the delay). Returns 27
// as soon as something outside the show asks it to stop.
KeyCode run_viewer();

}  // namespace korvel

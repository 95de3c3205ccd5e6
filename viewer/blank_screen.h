// F7: a black screen until F7 again, then the slide's background back.
#pragma once

#include "platform/pc.h"

namespace korvel {

// Every input but F7 is dropped meanwhile (under --hold, b and . end it as
// well); a stop request also ends it. The page is the caller's to draw.
void blank_screen();

// b and . under --hold: what presentation remotes send to blank the screen.
bool held_blank_key(KeyCode code);

}  // namespace korvel

// F10: attribute bit 7 between blinking and bright backgrounds.
#pragma once

namespace korvel {

// Lasts until the next slide sets the mode from its text file.
void toggle_blink();

}  // namespace korvel

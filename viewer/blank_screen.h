// F7: a black screen until F7 again, then the slide's background back.
#pragma once

namespace korvel {

// Every input but F7 is dropped meanwhile; a stop request also ends it. The
// page is the caller's to draw.
void blank_screen();

}  // namespace korvel

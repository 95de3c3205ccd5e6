#include "viewer/blank_screen.h"

#include "platform/key_codes.h"
#include "platform/pc.h"
#include "slides/background.h"
#include "transitions/transition.h"
#include "viewer/input_events.h"

namespace korvel {

// The black background stays in the console attribute afterwards, so a later
// shell clears to black as well.
void blank_screen() {
  set_console_background(0);
  clear_screen();
  for (;;) {
    idle_until_input();
    if (poll_input() == keys::f7 || stop_requested() != 0) break;
  }
  play_transition(background_image.cells.data());
}

}  // namespace korvel

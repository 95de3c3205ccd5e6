#include "viewer/blank_screen.h"

#include "platform/key_codes.h"
#include "platform/pc.h"
#include "slides/background.h"
#include "transitions/transition.h"
#include "viewer/input_events.h"
#include "viewer/viewer_state.h"

namespace korvel {

// The black background stays in the console attribute afterwards, so a later
// shell clears to black as well.
bool held_blank_key(KeyCode code) { return viewer_state.hold && (code == 'b' || code == '.'); }

void blank_screen() {
  set_console_background(0);
  clear_screen();
  for (;;) {
    idle_until_input();
    const KeyCode code = poll_input();
    if (code == keys::f7 || held_blank_key(code) || stop_requested() != 0) break;
  }
  play_transition(background_image.cells.data());
}

}  // namespace korvel

/*
 * Restores process-wide state by calling the modules' own resets, or by assigning a fresh value
 * where the record is a plain global.
 */
#include "show/program_state.h"

#include "platform/host.h"
#include "platform/pc_state.h"
#include "platform/printer.h"
#include "render/attr_state.h"
#include "render/drawn_lines.h"
#include "slides/background.h"
#include "slides/slide_text.h"
#include "transitions/random.h"
#include "transitions/transition.h"
#include "viewer/viewer_state.h"

namespace korvel {

void reset_program_state() {
  reset_pc_state();
  host_reset();
  printer_capture_to(nullptr);
  reset_attr_state();
  forget_drawn_lines();
  reset_viewer_state();
  reset_transition_state();
  random_state = RandomState{};
  background_image = BackgroundImage{};
  // Releasing clears the line pointers and count; the assignment after it also zeroes the header
  // and advance_delay.
  release_slide_text();
  slide_text = SlideText{};
}

}  // namespace korvel

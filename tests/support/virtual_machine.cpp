/*
 * Returns the state that outlives a test to its starting point: emulated hardware, virtual clock,
 * viewer, attributes and transition. Call it before scheduling keys or snapshots.
 */
#include "tests/support/virtual_machine.h"

#include "platform/pc_state.h"
#include "platform/virtual/virtual_host.h"
#include "render/attr_state.h"
#include "transitions/transition.h"
#include "viewer/viewer_state.h"

namespace korvel_test {

void reset_machine(std::int64_t start_time_of_day_us) {
  korvel::reset_pc_state();
  korvel::virtual_reset(start_time_of_day_us);
  korvel::reset_viewer_state();
  korvel::reset_attr_state();
  korvel::transition_state = korvel::TransitionState{};
}

}  // namespace korvel_test

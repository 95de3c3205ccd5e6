#include "transitions/random.h"
#include "transitions/transition.h"

namespace korvel {

int effect_for_random(int r) {
  return static_cast<int>(std::uint32_t{transition_count} * static_cast<std::uint32_t>(r) / 32768u);
}

void play_transition(const std::uint8_t* image) {
  // Every repeat draws a new number, so the same effect never plays twice in
  // a row, nor effect 0 first.
  int n = effect_for_random(next_random());
  while (n == transition_state.last_transition) n = effect_for_random(next_random());
  transition_state.last_transition = static_cast<std::int16_t>(n);
  run_effect(n, image);
}

}  // namespace korvel

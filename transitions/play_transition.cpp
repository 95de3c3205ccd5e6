#include "transitions/random.h"
#include "transitions/transition.h"

namespace korvel {

int effect_for_random(int r) {
  return static_cast<int>(std::uint32_t{transition_count} * static_cast<std::uint32_t>(r) / 32768u);
}

void run_effect(int n, const std::uint8_t* image) {
  switch (n) {
    case 0:
      crossed_sweep(image);
      break;
    case 1:
      interlaced_wipe(image);
      break;
    case 2:
      push_left(image);
      break;
    case 3:
      push_down(image);
      break;
    case 4:
      stride_scatter(image);
      break;
    case 5:
      column_blinds(image);
      break;
    case 6:
      row_blinds(image);
      break;
    case 7:
      strip_rolldown(image);
      break;
    case 8:
      ring_sweep(image);
      break;
    case 9:
      comb_wipe(image);
      break;
    case 10:
      radial_dissolve(image);
      break;
    default:
      break;
  }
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

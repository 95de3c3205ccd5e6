/*
 * Plays an effect by calling its table row's step function with 0, 1, 2 and so on, after
 * announcing the total of the waits to come.
 */
#include "transitions/effects.h"

#include "platform/pc.h"
#include "transitions/effect_steps.h"

namespace korvel {

const std::array<Effect, transition_count> effects{{
    {"crossed_sweep", crossed_sweep_step, 80, 1, 10},
    {"interlaced_wipe", interlaced_wipe_step, 80, 1, 10},
    {"push_left", push_left_step, 80, 1, 10},
    {"push_down", push_down_step, 25, 1, 20},
    {"stride_scatter", stride_scatter_step, 50, 1, 15},
    {"column_blinds", column_blinds_step, 10, 1, 50},
    {"row_blinds", row_blinds_step, 5, 1, 60},
    {"strip_rolldown", strip_rolldown_step, 100, 1, 11},
    {"ring_sweep", ring_sweep_step, 13, 1, 20},
    {"comb_wipe", comb_wipe_step, 25, 1, 20},
    {"radial_dissolve", radial_dissolve_step, screen_cells, 4, 1},
}};

int effect_waits_ms(const Effect& effect) {
  // Rounds up, because the loop in run_effect waits after step 0 as well: 2000 steps at 4 a wait
  // give 2003 / 4 = 500 waits.
  const int waits = (effect.steps + effect.steps_per_wait - 1) / effect.steps_per_wait;
  return waits * effect.wait_ms;
}

// The wait after a step is what shows it: screen writes appear only then.
void run_effect(int n, const std::uint8_t* image) {
  // An n outside the table leaves the screen as it is.
  if (n < 0 || n >= transition_count) return;
  const Effect& effect = effects[static_cast<std::size_t>(n)];
  screen_due(image, static_cast<std::uint32_t>(effect_waits_ms(effect)));
  for (int s = 0; s < effect.steps; ++s) {
    effect.step(image, s);
    if (s % effect.steps_per_wait == 0) delay_ms(effect.wait_ms);
  }
}

}  // namespace korvel

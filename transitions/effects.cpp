#include "platform/pc.h"
#include "transitions/effect_steps.h"
#include "transitions/transition.h"

namespace korvel {

namespace {

// The wait after each step is what shows it: screen writes appear only then.
void play_steps(const std::uint8_t* image, void (*step)(const std::uint8_t*, int), int steps,
                std::uint16_t wait_ms) {
  for (int s = 0; s < steps; ++s) {
    step(image, s);
    delay_ms(wait_ms);
  }
}

}  // namespace

void crossed_sweep(const std::uint8_t* image) { play_steps(image, crossed_sweep_step, 80, 10); }
void interlaced_wipe(const std::uint8_t* image) { play_steps(image, interlaced_wipe_step, 80, 10); }
void push_left(const std::uint8_t* image) { play_steps(image, push_left_step, 80, 10); }
void push_down(const std::uint8_t* image) { play_steps(image, push_down_step, 25, 20); }
void stride_scatter(const std::uint8_t* image) { play_steps(image, stride_scatter_step, 50, 15); }
void column_blinds(const std::uint8_t* image) { play_steps(image, column_blinds_step, 10, 50); }
void row_blinds(const std::uint8_t* image) { play_steps(image, row_blinds_step, 5, 60); }
void strip_rolldown(const std::uint8_t* image) { play_steps(image, strip_rolldown_step, 100, 11); }
void ring_sweep(const std::uint8_t* image) { play_steps(image, ring_sweep_step, 13, 20); }
void comb_wipe(const std::uint8_t* image) { play_steps(image, comb_wipe_step, 25, 20); }

void radial_dissolve(const std::uint8_t* image) {
  // A wait after every fourth cell, the first after cell 0: the last three
  // cells come with no wait after them.
  for (int k = 0; k < screen_cells; ++k) {
    radial_dissolve_step(image, k);
    if (k % 4 == 0) delay_ms(1);
  }
}

}  // namespace korvel

#include "platform/pc.h"
#include "transitions/effect_steps.h"
#include "transitions/transition.h"

namespace korvel {

void crossed_sweep(const std::uint8_t* image) {
  for (int i = 0; i < 80; ++i) {
    crossed_sweep_step(image, i);
    delay_ms(10);
  }
}

void interlaced_wipe(const std::uint8_t* image) {
  for (int s = 0; s < 80; ++s) {
    interlaced_wipe_step(image, s);
    delay_ms(10);
  }
}

void push_left(const std::uint8_t* image) {
  for (int k = 0; k < 80; ++k) {
    push_left_step(image, k);
    delay_ms(10);
  }
}

void push_down(const std::uint8_t* image) {
  for (int k = 0; k < 25; ++k) {
    push_down_step(image, k);
    delay_ms(20);
  }
}

void stride_scatter(const std::uint8_t* image) {
  for (int s = 0; s < 50; ++s) {
    stride_scatter_step(image, s);
    delay_ms(15);
  }
}

void column_blinds(const std::uint8_t* image) {
  for (int s = 0; s < 10; ++s) {
    column_blinds_step(image, s);
    delay_ms(50);
  }
}

void row_blinds(const std::uint8_t* image) {
  for (int s = 0; s < 5; ++s) {
    row_blinds_step(image, s);
    delay_ms(60);
  }
}

void strip_rolldown(const std::uint8_t* image) {
  for (int step = 0; step < 100; ++step) {
    strip_rolldown_step(image, step);
    delay_ms(11);
  }
}

void ring_sweep(const std::uint8_t* image) {
  for (int i = 0; i < 13; ++i) {
    ring_sweep_step(image, i);
    delay_ms(20);
  }
}

void comb_wipe(const std::uint8_t* image) {
  for (int i = 0; i < 25; ++i) {
    comb_wipe_step(image, i);
    delay_ms(20);
  }
}

void radial_dissolve(const std::uint8_t* image) {
  // A wait after every fourth cell, the first after cell 0: the last three
  // cells come with no wait after them.
  for (int k = 0; k < screen_cells; ++k) {
    radial_dissolve_step(image, k);
    if (k % 4 == 0) delay_ms(1);
  }
}

}  // namespace korvel

// The eleven effects as data: each is its steps with a wait after some of
// them, and a step is what the screen shows at a wait.
#pragma once

#include <array>
#include <cstdint>

#include "transitions/transition.h"

namespace korvel {

struct Effect {
  const char* name;
  void (*step)(const std::uint8_t* image, int step);
  int steps;
  // A wait follows step s when s is a multiple of this: 1 waits after every
  // step; 4 after steps 0, 4, 8..., so steps after the last such one come
  // with no wait.
  int steps_per_wait;
  std::uint16_t wait_ms;
};

// Numbers 0 to 10, as effect_for_random gives them.
extern const std::array<Effect, transition_count> effects;

// The sum of an effect's waits.
int effect_waits_ms(const Effect& effect);

}  // namespace korvel

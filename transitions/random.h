// The program's one generator of numbers 0 to 32767, seeded once at start-up.
#pragma once

#include <cstdint>

namespace korvel {

// The classic portable linear congruential generator, so that one seed gives
// the same show on every machine.
struct RandomState {
  std::uint32_t next = 1;
};
inline RandomState random_state;

void seed_random(std::uint32_t seed);
int next_random();  // 0 to 32767

}  // namespace korvel

#include "transitions/random.h"

namespace korvel {

void seed_random(std::uint32_t seed) { random_state.next = seed; }

int next_random() {
  // Unsigned 32-bit arithmetic wraps the same on every machine.
  random_state.next = random_state.next * 1103515245u + 12345u;
  return static_cast<int>((random_state.next / 65536u) % 32768u);
}

}  // namespace korvel

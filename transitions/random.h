// The program's one generator of numbers 0 to 32767, seeded once at start-up.
#pragma once

#include <cstdint>

namespace korvel {

void seed_random(std::uint32_t seed);
int next_random();  // 0 to 32767

}  // namespace korvel

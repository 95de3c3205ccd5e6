// The eleven effects that bring a background image onto the screen.
#pragma once

#include <cstdint>

namespace korvel {

inline constexpr int transition_count = 11;

struct TransitionState {
  std::int16_t last_transition = 0;  // the effect played most recently
};
inline TransitionState transition_state;
inline void reset_transition_state() { transition_state = TransitionState{}; }

// Picks an effect at random, never the one played last, and runs it.
void play_transition(const std::uint8_t* image);

// The effect a random number 0 to 32767 selects, before the rule against
// repeats: 0 to 10.
int effect_for_random(int r);

// Runs effect n (0 to 10, see effects.h) on the image.
void run_effect(int n, const std::uint8_t* image);

}  // namespace korvel

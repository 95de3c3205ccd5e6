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

// Runs effect n (0 to 10) on the image.
void run_effect(int n, const std::uint8_t* image);

// The effects, numbers 0 to 10 in this order.
void crossed_sweep(const std::uint8_t* image);
void interlaced_wipe(const std::uint8_t* image);
void push_left(const std::uint8_t* image);
void push_down(const std::uint8_t* image);
void stride_scatter(const std::uint8_t* image);
void column_blinds(const std::uint8_t* image);
void row_blinds(const std::uint8_t* image);
void strip_rolldown(const std::uint8_t* image);
void ring_sweep(const std::uint8_t* image);
void comb_wipe(const std::uint8_t* image);
void radial_dissolve(const std::uint8_t* image);

}  // namespace korvel

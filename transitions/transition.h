// The eleven effects that bring a background image onto the screen.
#pragma once

#include <cstdint>

namespace korvel {

struct TransitionState {
  std::int16_t last_transition = 0;
};
inline TransitionState transition_state;

// Picks an effect at random, never the one played last, and runs it.
void play_transition(const std::uint8_t* image);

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

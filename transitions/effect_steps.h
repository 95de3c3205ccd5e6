// The effects one step at a time, without their waits: each effect is its
// steps with a wait after each, and a step is what the screen shows at a wait.
// Rows count 0 to 24 from the top and columns 0 to 79 from the left here.
#pragma once

#include <cstdint>

namespace korvel {

// step i: 0 to 79
void crossed_sweep_step(const std::uint8_t* image, int i);
// step s: 0 to 79
void interlaced_wipe_step(const std::uint8_t* image, int s);
// step k: 0 to 79; the old screen has moved k + 1 columns to the left after it
void push_left_step(const std::uint8_t* image, int k);
// step k: 0 to 24
void push_down_step(const std::uint8_t* image, int k);
// step s: 0 to 49
void stride_scatter_step(const std::uint8_t* image, int s);
// step s: 0 to 9
void column_blinds_step(const std::uint8_t* image, int s);
// step s: 0 to 4
void row_blinds_step(const std::uint8_t* image, int s);
// step 0 to 99: strip step / 25, row k = step % 25 within it
void strip_rolldown_step(const std::uint8_t* image, int step);
// ring i: 0 to 12
void ring_sweep_step(const std::uint8_t* image, int i);
// step i: 0 to 24
void comb_wipe_step(const std::uint8_t* image, int i);
// cell k: 0 to 1999 of the dissolve order
void radial_dissolve_step(const std::uint8_t* image, int k);

}  // namespace korvel

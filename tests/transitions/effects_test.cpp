// Whole effects on the virtual machine: the screen at each wait, the waits'
// sum, and the image in place at the end.
#include "transitions/effects.h"

#include "tests/transitions/screens.h"
#include "transitions/dissolve_order.h"
#include "transitions/effect_steps.h"

namespace korvel::testing {
namespace {

struct EffectCase {
  const char* name;
  int number;
  void (*step)(const std::uint8_t*, int);
  int steps;
  int wait_ms;  // after every step
};

const EffectCase effect_cases[] = {
    {"crossed_sweep", 0, crossed_sweep_step, 80, 10},
    {"interlaced_wipe", 1, interlaced_wipe_step, 80, 10},
    {"push_left", 2, push_left_step, 80, 10},
    {"push_down", 3, push_down_step, 25, 20},
    {"stride_scatter", 4, stride_scatter_step, 50, 15},
    {"column_blinds", 5, column_blinds_step, 10, 50},
    {"row_blinds", 6, row_blinds_step, 5, 60},
    {"strip_rolldown", 7, strip_rolldown_step, 100, 11},
    {"ring_sweep", 8, ring_sweep_step, 13, 20},
    {"comb_wipe", 9, comb_wipe_step, 25, 20},
};

using EffectTest = TransitionTest;

// A snapshot at the start of every wait shows the screen after one more step;
// a wait of the wrong length or in the wrong place shifts them all.
TEST_F(EffectTest, EachStepIsShownForItsWait) {
  for (const EffectCase& effect : effect_cases) {
    SetUp();
    EXPECT_STREQ(effects[effect.number].name, effect.name);
    EXPECT_EQ(effect_waits_ms(effects[effect.number]), effect.steps * effect.wait_ms);
    for (int j = 0; j < effect.steps; ++j) {
      virtual_snapshot_at(std::int64_t{j} * effect.wait_ms * 1000, std::to_string(j));
    }
    run_effect(effect.number, image.data());
    EXPECT_EQ(virtual_elapsed_us(), std::int64_t{effect.steps} * effect.wait_ms * 1000)
        << effect.name;
    EXPECT_EQ(screen_difference(image), "") << effect.name;
    const auto& shots = virtual_snapshots();
    ASSERT_EQ(shots.size(), static_cast<std::size_t>(effect.steps)) << effect.name;
    put_screen(old_screen());
    for (int j = 0; j < effect.steps; ++j) {
      effect.step(image.data(), j);
      Screen shown(shots[j].screen.cells.data(), shots[j].screen.cells.data() + screen_bytes);
      ASSERT_EQ(first_difference(shown, screen_memory()), "") << effect.name << " step " << j;
    }
  }
}

TEST_F(EffectTest, RadialDissolveWaitsAfterEveryFourthCell) {
  for (int j = 0; j < 500; ++j) virtual_snapshot_at(std::int64_t{j} * 1000, std::to_string(j));
  run_effect(10, image.data());
  EXPECT_STREQ(effects[10].name, "radial_dissolve");
  EXPECT_EQ(effect_waits_ms(effects[10]), 500);
  EXPECT_EQ(virtual_elapsed_us(), 500 * 1000);
  EXPECT_EQ(screen_difference(image), "");
  const auto& shots = virtual_snapshots();
  ASSERT_EQ(shots.size(), 500u);
  const DissolveOrder& order = dissolve_order();
  Screen expected = old_screen();
  for (int j = 0; j < 500; ++j) {
    for (int k = j == 0 ? 0 : 4 * j - 3; k <= 4 * j; ++k) {
      expected[order[k]] = image[order[k]];
      expected[order[k] + 1] = image[order[k] + 1];
    }
    ASSERT_EQ(first_difference(expected, shots[j].screen.cells.data()), "") << "wait " << j;
  }
}

// Whatever the screen showed before, each effect ends on the image.
TEST_F(EffectTest, EveryEffectEndsOnTheImage) {
  const Screen befores[] = {old_screen(), Screen(screen_bytes, 0)};
  for (int n = 0; n < transition_count; ++n) {
    for (const Screen& before : befores) {
      put_screen(before);
      run_effect(n, image.data());
      EXPECT_EQ(screen_difference(image), "") << "effect " << n;
    }
  }
}

}  // namespace
}  // namespace korvel::testing

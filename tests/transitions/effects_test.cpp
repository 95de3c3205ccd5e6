// Whole effects on the virtual machine: the screen at each wait, the waits'
// sum, and the image in place at the end.
#include "transitions/effects.h"

#include <algorithm>

#include "programs/headless/snapshots.h"
#include "tests/transitions/screens.h"

namespace korvel::test {
namespace {

// What byte `byte` of cell (r, c) shows after `done` steps of an effect,
// written out cell by cell from the effect's description rather than by
// replaying its steps.
using Shown = std::uint8_t (*)(int done, int r, int c, int b);

std::uint8_t image_if(bool from_image, int r, int c, int b) {
  return from_image ? image_byte(r, c, b) : old_byte(r, c, b);
}

const struct EffectCase {
  const char* name;
  int number;
  int steps;
  int wait_ms;  // after every step
  Shown shown;
} effect_cases[] = {
    // Characters sweep in from the left while attributes sweep in from the right.
    {"crossed_sweep", 0, 80, 10,
     [](int done, int r, int c, int b) {
       return image_if(b == 0 ? c < done : c >= 80 - done, r, c, b);
     }},
    // Even rows fill from the right, odd rows from the left.
    {"interlaced_wipe", 1, 80, 10,
     [](int done, int r, int c, int b) {
       return image_if(r % 2 == 0 ? c >= 80 - done : c < done, r, c, b);
     }},
    // The old screen slides out at the left over the image, which stands still.
    {"push_left", 2, 80, 10,
     [](int done, int r, int c, int b) {
       return c >= 80 - done ? image_byte(r, c, b) : old_byte(r, c + done, b);
     }},
    // The image comes down from the top row by row, pushing the old rows down.
    {"push_down", 3, 25, 20,
     [](int done, int r, int c, int b) {
       return r < done ? image_byte(r, c, b) : old_byte(r - done, c, b);
     }},
    // Every fiftieth cell at once, starting one cell further each step.
    {"stride_scatter", 4, 50, 15,
     [](int done, int r, int c, int b) { return image_if((r * 80 + c) % 50 < done, r, c, b); }},
    {"column_blinds", 5, 10, 50,
     [](int done, int r, int c, int b) { return image_if(c % 10 < done, r, c, b); }},
    {"row_blinds", 6, 5, 60,
     [](int done, int r, int c, int b) { return image_if(r % 5 < done, r, c, b); }},
    // Four strips of 20 columns, one after another: the image's bottom rows
    // appear at the top of the strip and roll down until the strip is whole.
    {"strip_rolldown", 7, 100, 11,
     [](int done, int r, int c, int b) {
       const int into_strip = done - 25 * (c / 20);
       if (into_strip >= 25) return image_byte(r, c, b);
       if (into_strip <= 0 || r >= into_strip) return old_byte(r, c, b);
       return image_byte(r + 25 - into_strip, c, b);
     }},
    // Rings from the edge inwards.
    {"ring_sweep", 8, 13, 20,
     [](int done, int r, int c, int b) {
       return image_if(std::min({r, 24 - r, c, 79 - c}) < done, r, c, b);
     }},
    // Even columns fill from the top, odd ones from the bottom.
    {"comb_wipe", 9, 25, 20,
     [](int done, int r, int c, int b) {
       return image_if(c % 2 == 0 ? r < done : r > 24 - done, r, c, b);
     }},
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
    for (int j = 0; j < effect.steps; ++j) {
      const Screen expected =
          make_screen([&](int r, int c, int b) { return effect.shown(j + 1, r, c, b); });
      ASSERT_EQ(first_difference(expected, shots[j].screen.cells.data()), "")
          << effect.name << " step " << j;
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
  const std::array<int, screen_cells> order = reference_dissolve_cells();
  Screen expected = old_screen();
  for (int j = 0; j < 500; ++j) {
    for (int k = j == 0 ? 0 : 4 * j - 3; k <= 4 * j; ++k) {
      expected[2 * order[k]] = image[2 * order[k]];
      expected[2 * order[k] + 1] = image[2 * order[k] + 1];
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
}  // namespace korvel::test

// What the screen shows at the waits in the middle of an effect.
#include "transitions/effect_steps.h"

#include <initializer_list>

#include "tests/transitions/screens.h"

namespace korvel::test {
namespace {

using StepFunction = void (*)(const std::uint8_t*, int);

class EffectStepTest : public TransitionTest {
 protected:
  // Runs steps 0 to count - 1 in order on whatever the screen holds. Each call begins again at
  // step 0, so a test that tries several counts has to put the old screen back before each.
  void play_steps(StepFunction step, int count) {
    for (int i = 0; i < count; ++i) step(image.data(), i);
  }
};

// After `steps` steps, a cell for which shows_image holds has both its bytes from the image, and
// any other cell is still the old one in its own place. Effects that move old cells or split
// characters from attributes don't fit this and have tests of their own.
struct ImageWhereCase {
  const char* name;
  StepFunction step;
  int steps;
  bool (*shows_image)(int row, int column);
};

// Worked from the 80 by 25 screen: after 30 steps the interlaced wipe has filled even rows from
// column 80 - 30 = 50 on. After 12 rings only columns 12 to 67 of row 12 are still old, which the
// 13th ring fills. After 13 steps the two halves of the comb wipe meet in row 12.
const ImageWhereCase image_where_cases[] = {
    {"interlaced_wipe after 1", interlaced_wipe_step, 1,
     [](int r, int c) { return r % 2 == 0 ? c == 79 : c == 0; }},
    {"interlaced_wipe after 30", interlaced_wipe_step, 30,
     [](int r, int c) { return r % 2 == 0 ? c >= 50 : c < 30; }},
    {"stride_scatter after 2", stride_scatter_step, 2,
     [](int r, int c) { return (r * 80 + c) % 50 < 2; }},
    {"column_blinds after 1", column_blinds_step, 1, [](int, int c) { return c % 10 == 0; }},
    {"row_blinds after 2", row_blinds_step, 2, [](int r, int) { return r % 5 < 2; }},
    {"ring_sweep after 1", ring_sweep_step, 1,
     [](int r, int c) { return r == 0 || r == 24 || c == 0 || c == 79; }},
    {"ring_sweep after 12", ring_sweep_step, 12,
     [](int r, int c) { return r != 12 || c < 12 || c > 67; }},
    {"ring_sweep after 13", ring_sweep_step, 13, [](int, int) { return true; }},
    {"comb_wipe after 13", comb_wipe_step, 13,
     [](int r, int c) { return c % 2 == 0 ? r <= 12 : r >= 12; }},
    {"comb_wipe after 1", comb_wipe_step, 1,
     [](int r, int c) { return c % 2 == 0 ? r == 0 : r == 24; }},
};

TEST_F(EffectStepTest, StepsBringTheImageWhereExpected) {
  for (const ImageWhereCase& test : image_where_cases) {
    put_screen(old_screen());
    play_steps(test.step, test.steps);
    EXPECT_EQ(screen_difference(image_where(test.shows_image)), "") << test.name;
  }
}

TEST_F(EffectStepTest, CrossedSweepHalfwayCrossesCharactersAndAttributes) {
  // At 40 of 80 columns each cell is mixed: the left half has image characters with old
  // attributes, the right half the reverse.
  play_steps(crossed_sweep_step, 40);
  const Screen expected = make_screen([](int r, int c, int b) {
    const bool from_image = b == 0 ? c < 40 : c >= 40;
    return from_image ? image_byte(r, c, b) : old_byte(r, c, b);
  });
  EXPECT_EQ(screen_difference(expected), "");
}

TEST_F(EffectStepTest, CrossedSweepFirstStepTakesColumn0CharactersAndColumn79Attributes) {
  play_steps(crossed_sweep_step, 1);
  const Screen expected = make_screen([](int r, int c, int b) {
    const bool from_image = b == 0 ? c == 0 : c == 79;
    return from_image ? image_byte(r, c, b) : old_byte(r, c, b);
  });
  EXPECT_EQ(screen_difference(expected), "");
}

TEST_F(EffectStepTest, PushLeftSlidesTheOldScreenOutAtTheLeft) {
  for (int k : {1, 2, 40, 79, 80}) {
    put_screen(old_screen());
    play_steps(push_left_step, k);
    // Old cells move left by k columns while image cells appear at their final place: after 2
    // steps column 0 shows old column 2, and columns 78 and 79 are the image's own. At k = 80 no
    // old cell is read.
    const Screen expected = make_screen([k](int r, int c, int b) {
      return c >= 80 - k ? image_byte(r, c, b) : old_byte(r, c + k, b);
    });
    EXPECT_EQ(screen_difference(expected), "") << "after " << k << " steps";
  }
}

TEST_F(EffectStepTest, PushDownSlidesTheOldScreenOutAtTheBottom) {
  for (int k : {1, 2, 12, 24, 25}) {
    put_screen(old_screen());
    play_steps(push_down_step, k);
    // Image rows don't move once drawn, only the old ones do: after 2 steps row 2 shows old row 0.
    const Screen expected = make_screen(
        [k](int r, int c, int b) { return r < k ? image_byte(r, c, b) : old_byte(r - k, c, b); });
    EXPECT_EQ(screen_difference(expected), "") << "after " << k << " steps";
  }
}

// In the strip being drawn, the top `shown` rows hold the image's bottom rows.
Screen rolldown_screen(int finished_strips, int shown) {
  return make_screen([=](int r, int c, int b) {
    const int strip = c / 20;
    if (strip < finished_strips) return image_byte(r, c, b);
    // With shown = 3, rows 0 to 2 hold image rows 22 to 24; the old rows below are covered in
    // place, not pushed down.
    if (strip == finished_strips && r < shown) return image_byte(r + 25 - shown, c, b);
    return old_byte(r, c, b);
  });
}

// A strip takes 25 steps, so steps = 25 * finished_strips + shown: 99 is three whole strips and 24
// rows of the last. At 25 the strip counts as finished with none of the next shown, and at 100 all
// four are whole.
TEST_F(EffectStepTest, StripRolldownSlidesEachStripDownInTurn) {
  const struct {
    int steps, finished_strips, shown;
  } cases[] = {{1, 0, 1}, {3, 0, 3}, {24, 0, 24}, {25, 1, 0}, {26, 1, 1}, {99, 3, 24}, {100, 4, 0}};
  for (const auto& test : cases) {
    put_screen(old_screen());
    play_steps(strip_rolldown_step, test.steps);
    EXPECT_EQ(screen_difference(rolldown_screen(test.finished_strips, test.shown)), "")
        << "after " << test.steps << " steps";
  }
}

}  // namespace
}  // namespace korvel::test

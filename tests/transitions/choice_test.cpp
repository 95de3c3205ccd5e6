// The random generator and the choice of effect.
#include <set>

#include "tests/transitions/screens.h"

namespace korvel::test {
namespace {

// Seeds 0 and 0xFFFFFFFF are the ends of the 32-bit range; the expected numbers are fixed, so a
// change in the generator's arithmetic shows here.
TEST(RandomTest, GivesTheSameNumbersForASeedOnEveryMachine) {
  const struct {
    std::uint32_t seed;
    int first[3];
  } cases[] = {{1, {16838, 5758, 10113}}, {0, {0, 21468, 9988}}, {0xFFFFFFFF, {15929, 4409, 9862}}};
  for (const auto& test : cases) {
    seed_random(test.seed);
    for (int expected : test.first) EXPECT_EQ(next_random(), expected) << "seed " << test.seed;
  }
}

TEST(RandomTest, SeedingAgainStartsTheSequenceAgain) {
  seed_random(77);
  // Declarators in one declaration are evaluated left to right, so a holds the first number and b
  // the second.
  const int a = next_random(), b = next_random();
  seed_random(77);
  EXPECT_EQ(next_random(), a);
  EXPECT_EQ(next_random(), b);
}

TEST(ChoiceTest, NumbersMapToEffectsAtTheEdges) {
  const struct {
    int r, effect;
  } cases[] = {{0, 0},    {2978, 0},  {2979, 1},   {5957, 1},
               {5958, 2}, {29789, 9}, {29790, 10}, {32767, 10}};
  for (const auto& test : cases) EXPECT_EQ(effect_for_random(test.r), test.effect) << test.r;
}

// 32768 does not divide evenly among eleven effects: effects 0 to 9 take 2979 numbers each, 29790
// together, and effect 10 gets the remaining 2978.
TEST(ChoiceTest, EachEffectTakesItsShareOfTheNumbers) {
  int counts[transition_count] = {};
  for (int r = 0; r < 32768; ++r) ++counts[effect_for_random(r)];
  for (int n = 0; n < transition_count; ++n) EXPECT_EQ(counts[n], n == 10 ? 2978 : 2979) << n;
}

class PlayTransitionTest : public TransitionTest {
 protected:
  // Restores the old screen before every transition, so each must draw the
  // whole image again.
  std::vector<int> play(int count) {
    std::vector<int> played;
    for (int i = 0; i < count; ++i) {
      put_screen(old_screen());
      play_transition(image.data());
      played.push_back(transition_state.last_transition);
      EXPECT_EQ(screen_difference(image), "") << "transition " << i;
    }
    return played;
  }
};

// Seed 506 first draws effect 0 twice (the one "played" before the first
// transition), seed 44 draws effect 6 twice from its second transition on.
TEST_F(PlayTransitionTest, DrawsAgainWhileItHitsTheLastEffect) {
  const struct {
    std::uint32_t seed;
    std::vector<int> played;
  } cases[] = {{506, {2, 6, 0, 3, 5}}, {44, {6, 5, 1, 3, 9}}, {1, {5, 1, 3, 5, 10}}};
  for (const auto& test : cases) {
    // The choice depends on the effect played last, so each case starts from a fresh state. SetUp
    // seeds with 1 itself, so the case's own seed has to come after it.
    SetUp();
    seed_random(test.seed);
    EXPECT_EQ(play(5), test.played) << "seed " << test.seed;
  }
}

TEST_F(PlayTransitionTest, NeverRepeatsAndReachesEveryEffect) {
  // The virtual time each effect takes, indexed by effect number; an entry has to change along
  // with its effect's steps or waits.
  const int waits_ms[transition_count] = {800, 800, 800, 500, 750, 500, 300, 1100, 260, 500, 500};
  seed_random(2024);
  std::set<int> reached;
  int previous = -1;
  for (int i = 0; i < 400; ++i) {
    const std::int64_t began = virtual_elapsed_us();
    const int n = play(1)[0];
    ASSERT_TRUE(n >= 0 && n < transition_count);
    EXPECT_EQ(virtual_elapsed_us() - began, waits_ms[n] * 1000) << "effect " << n;
    // Effect 0 counts as the last one played at the start, so the first draw must not give it;
    // previous is still -1 here and could not catch that.
    if (i == 0) {
      EXPECT_NE(n, 0);
    }
    EXPECT_NE(n, previous) << "transition " << i;
    previous = n;
    reached.insert(n);
  }
  EXPECT_EQ(reached.size(), static_cast<std::size_t>(transition_count));
}

}  // namespace
}  // namespace korvel::test

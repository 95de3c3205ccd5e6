/*
 * Checks how mouse motion, button presses and typed keys merge into one stream of key codes, and
 * how long a timed wait for such a code lasts. Input is queued before the first poll or scheduled
 * on the virtual clock, then read back through poll_input or wait_input, where 0 stands for no
 * input. Looped cases that depend on the clock or on queued input reset the machine first, so
 * nothing carries over from the case before.
 */
#include "viewer/input_events.h"

#include <vector>

#include "platform/key_codes.h"
#include "platform/pc_state.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/viewer_state.h"

namespace korvel::test {
namespace {

class InputEventsTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    viewer_state.mouse_present = 0xFF;
  }
  // Polls until n polls in a row came back empty, collecting the codes.
  static std::vector<KeyCode> drain() {
    std::vector<KeyCode> codes;
    // A code sets the count back to 0, so input that follows one or two empty polls is still
    // collected.
    for (int empty = 0; empty < 3;) {
      const KeyCode code = poll_input();
      if (code == 0) {
        ++empty;
      } else {
        codes.push_back(code);
        empty = 0;
      }
    }
    return codes;
  }
};

struct MouseCase {
  const char* name;
  int dy;
  std::vector<int> buttons;  // presses made before the first poll
  std::vector<KeyCode> expected;
};

// Motion is reported before buttons, and buttons come in a fixed order, not as pressed: presses 2,
// 1, 0 come back as F5, F6, Page Down over three polls.
TEST_F(InputEventsTest, MouseActionsBecomeKeyCodesOneAPoll) {
  const std::vector<MouseCase> cases = {
      {"one mickey down", 1, {}, {}},
      {"one mickey up", -1, {}, {}},
      {"two mickeys down", 2, {}, {keys::down}},
      {"two mickeys up", -2, {}, {keys::up}},
      {"far down is one code", 400, {}, {keys::down}},
      {"motion before the click", 5, {0}, {keys::down, keys::f5}},
      {"two right clicks are one code", 0, {1, 1}, {keys::f6}},
      {"buttons left, right, middle", 0, {2, 1, 0}, {keys::f5, keys::f6, keys::page_down}},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_machine(noon_us);
    viewer_state.mouse_present = 0xFF;
    mouse_add_motion(3, c.dy);
    for (int button : c.buttons) mouse_add_press(button);
    EXPECT_EQ(drain(), c.expected);
  }
}

// The ten mickeys would be plenty for a scroll if they added up, but a poll drops a lone mickey
// instead of keeping it for the next.
TEST_F(InputEventsTest, SlowMotionBetweenPollsNeverScrolls) {
  for (int i = 0; i < 10; ++i) {
    mouse_add_motion(0, 1);
    EXPECT_EQ(poll_input(), 0);
  }
}

TEST_F(InputEventsTest, KeyboardIsReadOnlyWhenTheMouseYieldsNothing) {
  keyboard_push_key('a');
  mouse_add_motion(0, -3);
  mouse_add_press(1);
  EXPECT_EQ(drain(), (std::vector<KeyCode>{keys::up, keys::f6, 'a'}));
}

TEST_F(InputEventsTest, WithoutAMouseOnlyTheKeyboardCounts) {
  viewer_state.mouse_present = 0;
  mouse_add_motion(0, 9);
  mouse_add_press(0);
  keyboard_push_key('q');
  EXPECT_EQ(drain(), (std::vector<KeyCode>{'q'}));
}

TEST_F(InputEventsTest, ExtendedKeysArriveAsScanCodeShifted) {
  const std::vector<KeyCode> typed = {keys::f1, '=', keys::f3, keys::end, 0xE9};
  for (KeyCode code : typed) keyboard_push_key(code);
  EXPECT_EQ(drain(), typed);
}

TEST_F(InputEventsTest, WaitEndsTimeoutPlusOneTicksAfterItsStart) {
  struct Case {
    std::int32_t timeout;
    int ticks;
  };
  for (const Case c : {Case{-5, 0}, Case{0, 1}, Case{1, 2}, Case{40, 41}}) {
    SCOPED_TRACE(c.timeout);
    reset_machine(noon_us);
    EXPECT_EQ(wait_input(c.timeout), 0);
    EXPECT_EQ(elapsed_ticks(), c.ticks);
  }
}

TEST_F(InputEventsTest, WaitReturnsAKeyAlreadyWaitingAtOnce) {
  keyboard_push_key(keys::f2);
  // With nothing queued, a timeout of 0 would still last one tick.
  EXPECT_EQ(wait_input(0), keys::f2);
  EXPECT_EQ(virtual_elapsed_us(), 0);
}

TEST_F(InputEventsTest, WaitReturnsInputArrivingDuringIt) {
  virtual_mouse_press_at(tick_us(3), 2);
  EXPECT_EQ(wait_input(10), keys::page_down);
  EXPECT_EQ(elapsed_ticks(), 3);
}

// Three ticks before midnight: the count starts again from the first reading
// after the clock returns to 0, so the wait ends at tick 11 of the new day.
TEST_F(InputEventsTest, WaitAcrossMidnightRestartsFromTheFirstReadingAfterIt) {
  // The three ticks before midnight do not count towards the timeout: 10 + 1 ticks are measured
  // from tick 0.
  reset_machine(86'400'000'000 - 3 * 54'926);
  EXPECT_EQ(wait_input(10), 0);
  EXPECT_EQ(read_ticks(), 11u);
}

TEST_F(InputEventsTest, WaitEndsWhenAStopIsRequested) {
  virtual_stop_at(tick_us(5), 0);
  // The result is the same 0 as for a timeout, so only the tick count, 5 instead of 1001, shows
  // that the stop ended the wait.
  EXPECT_EQ(wait_input(1000), 0);
  EXPECT_EQ(elapsed_ticks(), 5);
}

}  // namespace
}  // namespace korvel::test

#include "viewer/viewer_loop.h"

#include <set>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/pc_state.h"
#include "render/attr_state.h"
#include "slides/slide_text.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/command_table.h"
#include "viewer/viewer_state.h"

namespace korvel::test {
namespace {

using ViewerLoopTest = ViewerTest;

// The first window line of a text made by numbered_text (window at row 1).
std::string top_shown(const VirtualSnapshot& shot) {
  return screen_text(shot.screen.cells.data(), 1, 1, 3);
}

void snap_tick(int k) { virtual_snapshot_at(half_tick_us(k), "t" + std::to_string(k)); }

std::string top_at_tick(int k) {
  const VirtualSnapshot* shot = find_snapshot("t" + std::to_string(k));
  return shot != nullptr ? top_shown(*shot) : "no snapshot";
}

TEST_F(ViewerLoopTest, ShortTextNeverScrollsAndLeavesAfterTwiceTheDelay) {
  struct Case {
    int line_width;  // gives the delay: 2 * width / 3
    int ticks;       // 2 * delay + 1
  };
  for (const Case c : {Case{60, 81}, Case{2, 3}, Case{1, 1}}) {
    SCOPED_TRACE(c.line_width);
    reset_machine(noon_us);
    ASSERT_TRUE(load_text(numbered_text(3, c.line_width, 3)));
    snap_tick(c.ticks - 1);
    EXPECT_EQ(run_viewer(), keys::f6);
    EXPECT_EQ(elapsed_ticks(), c.ticks);
    if (c.line_width >= 3) {
      EXPECT_EQ(top_at_tick(c.ticks - 1), "L0 ");
    }
  }
}

TEST_F(ViewerLoopTest, ScrollsALineEveryDelayPlusOneTicksThenWaitsOnTheLastPage) {
  ASSERT_TRUE(load_text(numbered_text(2, 60, 4)));  // delay 40, last page at top 2
  for (int k : {40, 41, 81, 82, 162}) snap_tick(k);
  EXPECT_EQ(run_viewer(), keys::f6);
  EXPECT_EQ(top_at_tick(40), "L0 ");
  EXPECT_EQ(top_at_tick(41), "L1 ");
  EXPECT_EQ(top_at_tick(81), "L1 ");
  EXPECT_EQ(top_at_tick(82), "L2 ");
  EXPECT_EQ(top_at_tick(162), "L2 ");
  EXPECT_EQ(elapsed_ticks(), 82 + 81);
}

struct MoveCase {
  const char* name;
  std::vector<KeyCode> keys;  // typed during tick 1, in order
  std::string shown;          // first window line at tick 3
};

TEST_F(ViewerLoopTest, MovementKeysStayWithinTheText) {
  // 10 lines, 3 a page: max_top 7.
  const std::vector<MoveCase> cases = {
      {"up on the first page", {keys::up}, "L0 "},
      {"home on the first page", {keys::home}, "L0 "},
      {"page up near the top", {keys::down, keys::page_up}, "L0 "},
      {"down", {keys::down, keys::right}, "L2 "},
      {"left", {keys::down, keys::down, keys::left}, "L1 "},
      {"end", {keys::end}, "L7 "},
      {"down on the last page", {keys::end, keys::down}, "L7 "},
      {"page down on the last page", {keys::end, keys::page_down}, "L7 "},
      {"page down near the end", {keys::down, keys::down, keys::page_down, keys::page_down}, "L7 "},
      {"home from the end", {keys::end, keys::home}, "L0 "},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_machine(noon_us);
    ASSERT_TRUE(load_text(numbered_text(3, 60, 10)));
    for (KeyCode key : c.keys) virtual_key_at(half_tick_us(1), key);
    virtual_key_at(half_tick_us(4), keys::escape);
    snap_tick(3);
    EXPECT_EQ(run_viewer(), keys::escape);
    EXPECT_EQ(top_at_tick(3), c.shown);
  }
}

// The key and the due step fall in one pass: the step moves on from where the
// key left the window, and only then is it brought back to the first line.
TEST_F(ViewerLoopTest, PageUpInTheSamePassAsAnAutomaticStepDrawsLineZero) {
  ASSERT_TRUE(load_text(numbered_text(20, 60, 60)));
  virtual_key_at(half_tick_us(1), keys::down);
  virtual_key_at(half_tick_us(1), keys::down);
  // Due when the clock reaches tick 41, so read in the pass whose step falls due.
  virtual_key_at(tick_us(41), keys::page_up);
  virtual_key_at(half_tick_us(43), keys::escape);
  snap_tick(40);
  snap_tick(41);
  EXPECT_EQ(run_viewer(), keys::escape);
  EXPECT_EQ(top_at_tick(40), "L2 ");
  EXPECT_EQ(top_at_tick(41), "L0 ");
}

TEST_F(ViewerLoopTest, FasterStopsAtZeroDelay) {
  ASSERT_TRUE(load_text(numbered_text(1, 60, 4)));  // max_top 3
  for (int i = 0; i < 25; ++i) virtual_key_at(500, keys::plus);
  EXPECT_EQ(run_viewer(), keys::f6);
  EXPECT_EQ(viewer_state.advance_delay, 0);
  // A line at every tick from tick 1, then the last page stands one tick.
  EXPECT_EQ(elapsed_ticks(), 4);
}

TEST_F(ViewerLoopTest, SpeedKeysChangeTheDelayByTwoAndResetRestoresTheFiles) {
  struct Case {
    std::vector<KeyCode> keys;
    int delay;
  };
  const std::vector<Case> cases = {
      {{keys::minus}, 42},
      {{keys::underscore, keys::underscore}, 44},
      {{keys::equals, keys::plus}, 36},
      {{keys::minus, keys::minus, keys::star}, 40},
      {{keys::plus, keys::eight}, 40},
      {{keys::f3, keys::plus, keys::f3}, 40},  // locked: nothing changes
  };
  for (const Case& c : cases) {
    reset_machine(noon_us);
    ASSERT_TRUE(load_text(numbered_text(2, 60, 9)));
    for (KeyCode key : c.keys) virtual_key_at(half_tick_us(1), key);
    virtual_key_at(half_tick_us(2), keys::escape);
    EXPECT_EQ(run_viewer(), keys::escape);
    EXPECT_EQ(viewer_state.advance_delay, c.delay);
  }
}

TEST_F(ViewerLoopTest, SlowingDownStopsAtTheCeiling) {
  ASSERT_TRUE(load_text(numbered_text(2, 60, 9)));
  slide_text.advance_delay = max_advance_delay - 3;
  for (int i = 0; i < 3; ++i) virtual_key_at(half_tick_us(1), keys::minus);
  virtual_key_at(half_tick_us(2), keys::escape);
  EXPECT_EQ(run_viewer(), keys::escape);
  EXPECT_EQ(viewer_state.advance_delay, 32767);
}

TEST_F(ViewerLoopTest, LockSwallowsEverythingButF3AndOutlivesTheRun) {
  viewer_state.mouse_present = 0xFF;
  ASSERT_TRUE(load_text(numbered_text(3, 60, 3)));  // one page: delay 40, 81 ticks
  virtual_key_at(half_tick_us(1), keys::f3);
  for (KeyCode key : {keys::escape, keys::f5, keys::f6, keys::f4, keys::f1}) {
    virtual_key_at(half_tick_us(2), key);
  }
  virtual_mouse_press_at(half_tick_us(3), 0);
  virtual_mouse_press_at(half_tick_us(4), 1);
  EXPECT_EQ(run_viewer(), keys::f6);
  // Each input restarted the wait on the last page.
  EXPECT_EQ(elapsed_ticks(), 4 + 81);
  EXPECT_EQ(viewer_state.keyboard_lock, 1);

  reset_machine(noon_us);
  viewer_state.keyboard_lock = 1;
  viewer_state.mouse_present = 0xFF;
  ASSERT_TRUE(load_text(numbered_text(3, 60, 3)));
  virtual_key_at(half_tick_us(1), keys::escape);
  virtual_key_at(half_tick_us(2), keys::f3);
  virtual_key_at(half_tick_us(3), keys::escape);
  EXPECT_EQ(run_viewer(), keys::escape);
  EXPECT_EQ(elapsed_ticks(), 3);
  EXPECT_EQ(viewer_state.keyboard_lock, 0);
}

TEST_F(ViewerLoopTest, MouseButtonsChooseTheSlide) {
  struct Case {
    int button;
    KeyCode result;
  };
  for (const Case c : {Case{0, keys::f5}, Case{1, keys::f6}}) {
    reset_machine(noon_us);
    viewer_state.mouse_present = 0xFF;
    ASSERT_TRUE(load_text(numbered_text(3, 60, 10)));
    virtual_mouse_press_at(half_tick_us(2), c.button);
    EXPECT_EQ(run_viewer(), c.result);
    EXPECT_EQ(elapsed_ticks(), 2);
  }
}

TEST_F(ViewerLoopTest, PauseStopsScrollingButNotTheEndOfTextWait) {
  ASSERT_TRUE(load_text(numbered_text(2, 60, 5)));
  virtual_key_at(half_tick_us(1), keys::f9);
  snap_tick(100);
  virtual_key_at(half_tick_us(101), keys::end);
  virtual_key_at(half_tick_us(102), keys::f9);  // on the last page: pause off again
  virtual_key_at(half_tick_us(110), keys::f9);  // and on
  EXPECT_EQ(run_viewer(), keys::f6);
  EXPECT_EQ(top_at_tick(100), "L0 ");
  // The wait begins afresh after the 300 ms pause of the last F9.
  EXPECT_GE(elapsed_ticks(), 110 + 5 + 81);
  EXPECT_LE(elapsed_ticks(), 110 + 7 + 81);
}

// Ten ticks before midnight the count of the first step starts again at the
// first reading of the new day.
TEST_F(ViewerLoopTest, ScrollingGoesOnAcrossMidnight) {
  reset_machine(86'400'000'000 - 10 * 54'926);
  ASSERT_TRUE(load_text(numbered_text(2, 60, 5)));
  for (int k : {12, 50, 51}) snap_tick(k);
  virtual_key_at(half_tick_us(52), keys::escape);
  EXPECT_EQ(run_viewer(), keys::escape);
  EXPECT_EQ(top_at_tick(12), "L0 ");
  EXPECT_EQ(top_at_tick(50), "L0 ");
  EXPECT_EQ(top_at_tick(51), "L1 ");
}

// The first page is drawn twice, and each draw starts in the colour the
// previous one left: the blue of the last line reaches the first line.
TEST_F(ViewerLoopTest, ColourOfThePagesLastLineCarriesIntoTheRedraw) {
  ASSERT_TRUE(load_text(text_file(2, 20, 1, 1, 0x07, {"First", "\x1B[44mBlue", "Third"})));
  virtual_snapshot_at(half_tick_us(1), "shown");
  virtual_key_at(half_tick_us(2), keys::escape);
  EXPECT_EQ(run_viewer(), keys::escape);
  const VirtualSnapshot* shot = find_snapshot("shown");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(screen_text(shot->screen.cells.data(), 1, 1, 5), "First");
  EXPECT_EQ(attr_at(shot->screen.cells.data(), 1, 1), 0x17);
  EXPECT_EQ(attr_at(shot->screen.cells.data(), 1, 2), 0x17);
  EXPECT_EQ(attr_at(shot->screen.cells.data(), 10, 3), 0x17);  // the page label
}

struct StopCase {
  const char* name;
  std::vector<KeyCode> keys;  // typed during tick 1
  int lines;
};

TEST_F(ViewerLoopTest, AStopFromOutsideEndsTheRunWithEscape) {
  const std::vector<StopCase> cases = {
      {"scrolling", {}, 10},
      {"locked", {keys::f3}, 10},
      {"last page, locked", {keys::f3}, 2},
      {"in the help panel", {keys::f1}, 10},
      {"in the notice", {keys::f4}, 10},
      {"blank screen", {keys::f7}, 10},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_machine(noon_us);
    ASSERT_TRUE(load_text(numbered_text(3, 60, c.lines)));
    for (KeyCode key : c.keys) virtual_key_at(half_tick_us(1), key);
    virtual_stop_at(tick_us(20), 3);
    EXPECT_EQ(run_viewer(), keys::escape);
    EXPECT_LE(virtual_elapsed_us(), tick_us(20) + 1'200'000);  // a transition at most
  }
}

TEST_F(ViewerLoopTest, TheTableHoldsTwentyFiveCodes) {
  const std::set<KeyCode> bound = {0,      0x1B,   '*',    '+',    '-',    '8',    '=',
                                   '_',    0x3B00, 0x3C00, 0x3D00, 0x3F00, 0x4000, 0x4100,
                                   0x4200, 0x4300, 0x4400, 0x4700, 0x4800, 0x4900, 0x4B00,
                                   0x4D00, 0x4F00, 0x5000, 0x5100};
  ASSERT_EQ(bound.size(), 25u);
  // Every code there is: those and no other have a command.
  for (int code = 0; code <= 0xFFFF; ++code) {
    const auto key = static_cast<KeyCode>(code);
    EXPECT_EQ(has_command(key), bound.count(key) == 1) << std::hex << code;
  }
}

}  // namespace
}  // namespace korvel::test

namespace korvel::test {
namespace {

// Between automatic steps, while paused and on the last page, nothing but
// input can change the screen: the viewer tells the machine how long it may
// sleep, so a real terminal is not woken at every tick.
TEST_F(ViewerTest, TellsTheMachineHowLongItMaySleep) {
  const std::int64_t tick = tick_us(1);
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;  // typed at tick 1
    std::int64_t min_us, max_us;
  };
  // Stopped at tick 10 of a text whose delay is 40.
  const Case cases[] = {
      {"until the next step", {}, 30 * tick, 32 * tick},
      {"paused: until input", {keys::f9}, 3600LL * 1000000, 86'400'000'000},
      {"last page: until the wait runs out", {keys::end}, 71 * tick, 73 * tick},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_machine(noon_us);
    ASSERT_TRUE(load_text(numbered_text(2, 60, 10)));
    for (KeyCode key : c.keys) virtual_key_at(half_tick_us(1), key);
    virtual_stop_at(tick_us(10), 1);
    run_viewer();
    EXPECT_GE(virtual_last_wait_offered_us(), c.min_us);
    EXPECT_LE(virtual_last_wait_offered_us(), c.max_us);
  }
}

}  // namespace
}  // namespace korvel::test

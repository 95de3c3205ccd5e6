#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/pc_state.h"
#include "slides/background.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/blink_command.h"
#include "viewer/viewer_loop.h"
#include "viewer/viewer_state.h"

namespace korvel::test {
namespace {

// Sets or clears an environment variable for one test, and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class CommandsTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    for (int i = 0; i < screen_cells; ++i) {
      background_image.cells[2 * i] = '.';
      background_image.cells[2 * i + 1] = 0x1E;
    }
  }
};

// Everything outside the window (3 cells of rows 1 to 3) is the background.
bool background_outside_window(const std::uint8_t* screen) {
  for (int i = 0; i < screen_cells; ++i) {
    if (i / 80 < 3 && i % 80 < 3) continue;
    if (screen[2 * i] != '.' || screen[2 * i + 1] != 0x1E) return false;
  }
  return true;
}

// The first window line over a run of snapshots taken every 5 ms from the
// given time on, stopping at the first that shows text in the window.
std::string first_page_after(std::int64_t from_us) {
  for (const VirtualSnapshot& shot : virtual_snapshots()) {
    if (shot.at_us < from_us) continue;
    const std::string top = screen_text(shot.screen.cells.data(), 1, 1, 2);
    if (top[0] == 'L') {
      return background_outside_window(shot.screen.cells.data()) ? top : "background lost";
    }
  }
  return "never";
}

void snap_every_5ms(std::int64_t from_us, std::int64_t to_us) {
  for (std::int64_t t = from_us; t < to_us; t += 5000) virtual_snapshot_at(t, "s");
}

TEST_F(CommandsTest, ShellWithNoInterpreterSaysSoAndBringsTheSlideBack) {
  ScopedEnv comspec("COMSPEC", nullptr);
  ScopedEnv shell("SHELL", nullptr);
  ASSERT_TRUE(load_text(numbered_text(2, 3, 60)));  // delay 2
  virtual_key_at(half_tick_us(0), keys::f9);        // paused: the same lines come back
  virtual_key_at(half_tick_us(10), keys::f2);
  snap_every_5ms(half_tick_us(10) + 2000, half_tick_us(10) + 1'400'000);
  virtual_key_at(half_tick_us(40), keys::escape);
  EXPECT_EQ(run_viewer(), keys::escape);
  EXPECT_EQ(virtual_hand_overs(), 0);
  // What was written since the screen was cleared for the shell.
  EXPECT_EQ(pc_state().pending_output, "Type 'EXIT' to resume display . . . \r\nshell unsucessful");
  EXPECT_EQ(first_page_after(half_tick_us(10)), "L0");
  EXPECT_FALSE(pc_state().console.wrap);
  EXPECT_FALSE(pc_state().console.cursor_visible);
}

TEST_F(CommandsTest, ShellMessageStandsUntilTheTransitionCoversIt) {
  ScopedEnv comspec("COMSPEC", nullptr);
  ScopedEnv shell("SHELL", nullptr);
  ASSERT_TRUE(load_text(numbered_text(2, 3, 60)));
  virtual_key_at(half_tick_us(1), keys::f2);
  virtual_snapshot_at(half_tick_us(1) + 2000, "shell");
  virtual_key_at(half_tick_us(40), keys::escape);
  EXPECT_EQ(run_viewer(), keys::escape);
  // The transition's first step may already cover some cells; the rest of
  // the two lines still shows what the shell wrote, in light grey.
  const VirtualSnapshot* shot = find_snapshot("shell");
  ASSERT_NE(shot, nullptr);
  const std::string first = "Type 'EXIT' to resume display . . . ";
  const std::string second = "shell unsucessful";
  int seen = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    seen += shot->screen.cells[2 * i] == static_cast<std::uint8_t>(first[i]);
  }
  for (std::size_t i = 0; i < second.size(); ++i) {
    seen += shot->screen.cells[2 * (80 + i)] == static_cast<std::uint8_t>(second[i]);
  }
  EXPECT_GE(seen, 10);
  for (std::size_t i = 0; i < second.size(); ++i) {
    if (shot->screen.cells[2 * (80 + i)] != '.') {
      EXPECT_EQ(shot->screen.cells[2 * (80 + i) + 1] & 0x0F, 7);
    }
  }
}

TEST_F(CommandsTest, ShellThatRunsIsWaitedForAndTheStepFollowsAtOnce) {
  struct Case {
    bool paused;
    const char* shown;
  };
  // Before F2 at tick 10 the window has moved on at ticks 3, 6 and 9 unless paused.
  for (const Case c : {Case{true, "L0"}, Case{false, "L4"}}) {
    SCOPED_TRACE(c.paused);
    SetUp();
    ScopedEnv comspec("COMSPEC", "/bin/true");
    ASSERT_TRUE(load_text(numbered_text(2, 3, 60)));  // delay 2: the transition lasts longer
    if (c.paused) virtual_key_at(half_tick_us(0), keys::f9);
    virtual_key_at(half_tick_us(10), keys::f2);
    snap_every_5ms(half_tick_us(10) + 2000, half_tick_us(10) + 1'400'000);
    virtual_key_at(half_tick_us(40), keys::escape);
    EXPECT_EQ(run_viewer(), keys::escape);
    EXPECT_EQ(virtual_hand_overs(), 1);
    EXPECT_EQ(virtual_handed_over_output(), "Type 'EXIT' to resume display . . . \r\n");
    EXPECT_EQ(first_page_after(half_tick_us(10)), c.shown);
  }
}

TEST_F(CommandsTest, BlankScreenIgnoresEverythingButF7) {
  viewer_state.mouse_present = 0xFF;
  set_console_attr(0x4E);
  ASSERT_TRUE(load_text(numbered_text(2, 3, 2)));  // one page, delay 2: 5 ticks
  virtual_key_at(half_tick_us(1), keys::f7);
  for (KeyCode key : {keys::escape, keys::f5, keys::f6, keys::f3, KeyCode{'a'}}) {
    virtual_key_at(half_tick_us(3), key);
  }
  virtual_mouse_press_at(half_tick_us(4), 0);
  virtual_mouse_press_at(half_tick_us(5), 1);
  virtual_mouse_motion_at(half_tick_us(6), 0, 9);
  virtual_snapshot_at(half_tick_us(100), "blank");
  virtual_key_at(half_tick_us(200), keys::f7);
  EXPECT_EQ(run_viewer(), keys::f6);
  EXPECT_EQ(viewer_state.keyboard_lock, 0);
  const VirtualSnapshot* blank = find_snapshot("blank");
  ASSERT_NE(blank, nullptr);
  for (int i = 0; i < screen_cells; ++i) {
    ASSERT_EQ(blank->screen.cells[2 * i], ' ') << i;
    ASSERT_EQ(blank->screen.cells[2 * i + 1], 0x0E) << i;
  }
  EXPECT_EQ(pc_state().console.attribute, 0x0E);  // black stays for later
  // The end-of-text wait starts afresh once the slide is back, after the
  // transition: it did not run meanwhile.
  EXPECT_GE(elapsed_ticks(), 200 + 4 + 5);
  EXPECT_LE(elapsed_ticks(), 200 + 21 + 5);
  EXPECT_TRUE(background_outside_window(screen_memory()));
  EXPECT_EQ(screen_text(screen_memory(), 1, 1, 2), "L0");
}

TEST_F(CommandsTest, BlinkKeySwitchesBitSevenAndTheViewerLeavesItSo) {
  struct Case {
    std::vector<KeyCode> keys;
    int flag;
  };
  for (const Case& c : {Case{{keys::f10}, 0}, Case{{keys::f10, keys::f10}, 1}}) {
    reset_machine(noon_us);
    set_blink_mode(1);
    ASSERT_TRUE(load_text(numbered_text(2, 60, 6)));
    for (KeyCode key : c.keys) virtual_key_at(half_tick_us(1), key);
    virtual_key_at(half_tick_us(2), keys::f6);
    EXPECT_EQ(run_viewer(), keys::f6);
    EXPECT_EQ(viewer_state.blink_flag, c.flag);
    EXPECT_EQ(pc_state().screen.blink_mode, c.flag);
  }
}

TEST_F(CommandsTest, BlinkFollowsTheFlagNotTheMode) {
  viewer_state.blink_flag = 0;
  set_blink_mode(0);
  toggle_blink();
  EXPECT_EQ(viewer_state.blink_flag, 1);
  EXPECT_EQ(pc_state().screen.blink_mode, 1);
  // A mode set behind the flag's back: the flag alone decides the next one.
  set_blink_mode(0);
  toggle_blink();
  EXPECT_EQ(viewer_state.blink_flag, 0);
  EXPECT_EQ(pc_state().screen.blink_mode, 0);
  set_blink_mode(1);
  toggle_blink();
  EXPECT_EQ(viewer_state.blink_flag, 1);
  EXPECT_EQ(pc_state().screen.blink_mode, 1);
}

}  // namespace
}  // namespace korvel::test

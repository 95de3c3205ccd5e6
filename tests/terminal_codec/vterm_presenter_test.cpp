// The presenter judged by a real terminal emulator: every frame of whole
// sessions on the demo deck and of every transition, sent to libvterm,
// must leave the cells the PC screen holds, in every colour depth and
// character set, on a terminal of the PC's size and on a larger one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/transition_screens.h"
#include "platform/key_codes.h"
#include "platform/virtual/virtual_host.h"
#include "programs/headless/snapshots.h"
#include "show/program.h"
#include "tests/kit/virtual_machine.h"
#include "tests/kit/vterm_judge.h"
#include "transitions/transition.h"

namespace korvel::test {
namespace {

using korvel::ColorDepth;
using korvel::PcFrame;
using korvel::PresenterCaps;
namespace keys = korvel::keys;

constexpr std::int64_t ms = 1000;
// Blinking cells change phase this often in the frames sent.
constexpr std::int64_t blink_phase_us = 267 * ms;

struct Setting {
  const char* name;
  ColorDepth depth;
  bool ascii;
  int columns;
  int rows;
};

constexpr Setting settings[] = {
    {"24-bit UTF-8", ColorDepth::truecolor, false, 80, 25},
    {"256 UTF-8", ColorDepth::palette256, false, 80, 25},
    {"16 UTF-8", ColorDepth::basic16, false, 80, 25},
    {"16 ASCII", ColorDepth::basic16, true, 80, 25},
    {"24-bit ASCII 100x30", ColorDepth::truecolor, true, 100, 30},
    {"256 UTF-8 100x30", ColorDepth::palette256, false, 100, 30},
};

PresenterCaps caps_of(const Setting& setting) {
  PresenterCaps caps;
  caps.depth = setting.depth;
  caps.columns = setting.columns;
  caps.rows = setting.rows;
  if (setting.ascii) caps.glyphs = xterm_ascii_glyphs();
  return caps;
}

struct Screen {
  std::int64_t at_us;
  std::uint8_t cells[korvel::screen_bytes];
  int blink_mode;
};

// Every screen of a run, in order, as the snapshots took them.
std::vector<Screen> screens_taken() {
  std::vector<Screen> screens;
  for (const korvel::VirtualSnapshot& shot : korvel::virtual_snapshots()) {
    Screen& screen = screens.emplace_back();
    screen.at_us = shot.at_us;
    std::memcpy(screen.cells, shot.screen.cells.data(), korvel::screen_bytes);
    screen.blink_mode = shot.screen.blink_mode;
  }
  return screens;
}

// Presents every screen in one terminal; "" when libvterm showed each as
// the PC screen holds it, else the first difference and when it came.
std::string judge_all(const std::vector<Screen>& screens, const Setting& setting, int* frames) {
  VtermJudge judge(caps_of(setting));
  PcFrame frame;
  for (const Screen& screen : screens) {
    std::memcpy(frame.screen.cells.data(), screen.cells, korvel::screen_bytes);
    frame.screen.blink_mode = screen.blink_mode;
    frame.blink_on = screen.at_us / blink_phase_us % 2 == 0;
    const std::string wrong = judge.present(frame);
    if (!wrong.empty()) return "at " + std::to_string(screen.at_us / ms) + " ms, " + wrong;
  }
  *frames = judge.frames;
  return "";
}

// The demo deck, steered through what changes the screen: the help panel,
// the notice, scrolling, pages, the blink switch, the blank screen, slides
// back and forth with their transitions, and the mouse.
std::vector<Screen> demo_session() {
  reset_machine();
  struct Step {
    int at_ms;
    korvel::KeyCode key;
  };
  const Step steps[] = {
      {2500, keys::f1},        {3200, keys::page_down}, {3600, 'x'},       {4200, keys::down},
      {4500, keys::page_down}, {5000, keys::f10},       {6000, keys::f10}, {6500, keys::f7},
      {7000, keys::f7},        {7500, keys::f6},        {10000, keys::f6}, {12500, keys::f5},
      {15000, keys::end},      {15500, keys::home},     {16000, keys::f6}, {19000, keys::f6},
      {22000, keys::f6},       {25000, keys::f6},       {28000, keys::f6}, {31000, keys::f6},
      {34000, keys::f6},
  };
  for (const Step& step : steps) korvel::virtual_key_at(step.at_ms * ms, step.key);
  korvel::virtual_mouse_motion_at(20500 * ms, 0, 16);
  korvel::virtual_mouse_press_at(21000 * ms, 2);
  constexpr std::int64_t length = 38000 * ms;
  for (std::int64_t at = 0; at < length; at += 5 * ms) korvel::virtual_snapshot_at(at, "");
  korvel::virtual_stop_at(length, 0);
  korvel::ShowStart options;
  options.has_seed = true;
  options.seed = 3;
  options.patterns = {KORVEL_EXAMPLES "/*.DEB"};
  EXPECT_EQ(korvel::run_program(options), 0);
  return screens_taken();
}

// One effect from the previous slide to the new background, a screen per
// millisecond, as the transitions benchmark presents it.
std::vector<Screen> transition_screens(int effect) {
  reset_machine();
  korvel::fill_old_screen(korvel::screen_memory());
  for (int t = 0; t <= korvel::longest_effect_ms; ++t) korvel::virtual_snapshot_at(t * ms, "");
  static std::uint8_t image[korvel::screen_bytes];
  korvel::fill_image(image);
  Screen old;
  old.at_us = -1;
  std::memcpy(old.cells, korvel::screen_memory(), korvel::screen_bytes);
  old.blink_mode = 1;
  korvel::run_effect(effect, image);
  std::vector<Screen> screens = screens_taken();
  screens.insert(screens.begin(), old);
  Screen& last = screens.emplace_back();
  last.at_us = korvel::virtual_elapsed_us();
  std::memcpy(last.cells, korvel::screen_memory(), korvel::screen_bytes);
  last.blink_mode = 1;
  return screens;
}

TEST(VtermPresenter, DemoSessionShowsEveryFrameAsThePcScreen) {
  const std::vector<Screen> screens = demo_session();
  ASSERT_GT(screens.size(), 7000u);
  for (const Setting& setting : settings) {
    int frames = 0;
    EXPECT_EQ(judge_all(screens, setting, &frames), "") << setting.name;
    // Transitions, scrolling and pop-ups: many distinct frames were sent.
    EXPECT_GT(frames, 300) << setting.name;
  }
}

TEST(VtermPresenter, EveryTransitionShowsEveryFrameAsThePcScreen) {
  for (int effect = 0; effect < korvel::transition_count; ++effect) {
    const std::vector<Screen> screens = transition_screens(effect);
    for (const Setting& setting : settings) {
      int frames = 0;
      EXPECT_EQ(judge_all(screens, setting, &frames), "")
          << "effect " << effect << ", " << setting.name;
      EXPECT_GT(frames, 5) << "effect " << effect << ", " << setting.name;
    }
  }
}

}  // namespace
}  // namespace korvel::test

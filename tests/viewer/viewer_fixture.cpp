/*
 * Sets the virtual machine to a known tick for each test and turns tick counts into virtual
 * microseconds and back. reset_machine records the start in clock_at_start, which tick_us,
 * half_tick_us and elapsed_ticks read, so their results hold for the latest reset. The remaining
 * helpers build and load small texts and read characters and attributes out of a screen image.
 */
#include "tests/viewer/viewer_fixture.h"

#include <cstring>

#include "platform/pc_state.h"
#include "platform/printer.h"
#include "render/attr_state.h"
#include "render/page_view.h"
#include "show/program_state.h"
#include "slides/background.h"
#include "slides/slide_text.h"
#include "transitions/random.h"
#include "transitions/transition.h"
#include "viewer/viewer_state.h"

namespace korvel::test {

namespace {

constexpr std::int64_t us_per_day = 86'400'000'000;

struct Clock {
  std::int64_t start_tod_us = 0;
  std::int64_t start_tick = 0;
};
Clock clock_at_start;

// Rounds up for a >= 0 and b > 0: 7 / 2 gives 4, while 6 / 2 stays 3.
std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

// A run stuck in a loop ends here instead of hanging the test binary.
constexpr std::int64_t guard_stop_us = 20LL * 60 * 1000000;

}  // namespace

void ViewerTest::reset_machine(std::int64_t time_of_day_us) {
  // Rounding up twice, first to a whole tick and then to the first whole microsecond in it, puts
  // the start on a tick boundary rather than somewhere inside a tick.
  const std::int64_t tick = ceil_div(time_of_day_us * ticks_per_day, us_per_day);
  clock_at_start.start_tick = tick;
  clock_at_start.start_tod_us = ceil_div(tick * us_per_day, ticks_per_day);
  reset_program_state();
  virtual_reset(clock_at_start.start_tod_us);
  virtual_stop_at(guard_stop_us, 99);
  set_text_mode();
}

void ViewerTest::TearDown() {
  release_slide_text();
  printer_capture_to(nullptr);
}

std::string text_file(int page_lines, int line_width, int top_row, int left_column,
                      int default_attr, std::initializer_list<std::string> lines) {
  std::string file = std::to_string(page_lines) + "," + std::to_string(line_width) + "," +
                     std::to_string(top_row) + "," + std::to_string(left_column) + "," +
                     std::to_string(default_attr) + ",0,0\n";
  // An empty list leaves just the header, which numbered_text relies on to append its own lines.
  for (const std::string& line : lines) file += line + "\n";
  return file;
}

bool load_text(const std::string& file) {
  // The view starts from the parsed header, so it is set up only after the parser has returned 1.
  if (parse_slide_text(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()) != 1)
    return false;
  start_text_view(slide_text.header);
  return true;
}

std::string numbered_text(int page_lines, int line_width, int count) {
  std::string file = text_file(page_lines, line_width, 1, 1, 0x07, {});
  for (int i = 0; i < count; ++i) file += "L" + std::to_string(i) + "\n";
  return file;
}

std::int64_t tick_us(int k) {
  const std::int64_t tick = clock_at_start.start_tick + k;
  // The start time came from the same formula, so tick_us(0) is exactly 0. Each tick is rounded on
  // its own, so rounding errors do not add up as k grows.
  return ceil_div(tick * us_per_day, ticks_per_day) - clock_at_start.start_tod_us;
}

std::int64_t half_tick_us(int k) { return (tick_us(k) + tick_us(k + 1)) / 2; }

int elapsed_ticks() {
  // A reset within the last tick before midnight rounds up to ticks_per_day itself, which the
  // remainder turns into 0.
  const std::int64_t start = clock_at_start.start_tick % ticks_per_day;
  // Adding a day keeps the difference from going negative after midnight: a start 10 ticks before
  // it and a reading of 5 give 15. Whole days drop out of the result.
  return static_cast<int>((read_ticks() - start + ticks_per_day) % ticks_per_day);
}

std::string screen_text(const std::uint8_t* screen, int column, int row, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    // Characters sit at even offsets and attributes at the odd ones after them. A count that
    // passes the end of the row runs on into the next row.
    text += static_cast<char>(screen[2 * ((row - 1) * screen_columns + column - 1 + i)]);
  }
  return text;
}

std::uint8_t attr_at(const std::uint8_t* screen, int column, int row) {
  return screen[2 * ((row - 1) * screen_columns + column - 1) + 1];
}

const VirtualSnapshot* find_snapshot(const std::string& name) {
  for (const VirtualSnapshot& shot : virtual_snapshots()) {
    if (shot.name == name) return &shot;
  }
  return nullptr;
}

void fill_screen_pattern() {
  std::uint8_t* screen = screen_memory();
  for (int i = 0; i < screen_cells; ++i) {
    // Characters repeat every 90 cells and attributes every 254, so a character and attribute pair
    // comes back only after 11430 cells.
    screen[2 * i] = static_cast<std::uint8_t>('!' + i % 90);
    screen[2 * i + 1] = static_cast<std::uint8_t>(1 + i % 254);
  }
}

}  // namespace korvel::test

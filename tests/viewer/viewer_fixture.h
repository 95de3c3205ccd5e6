// A clean virtual machine per test, small text files made on the spot, and
// the tick arithmetic of the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/pc.h"
#include "platform/virtual/virtual_host.h"
#include "programs/headless/snapshots.h"

namespace korvel::test {

inline constexpr std::int64_t noon_us = 12LL * 3600 * 1000000;

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_machine(noon_us); }
  void TearDown() override;
  // Everything back to start, the clock at the start of a tick at or after
  // the given time of day.
  void reset_machine(std::int64_t time_of_day_us);
};

// A text file: the header, then the lines, each ended by a line feed.
std::string text_file(int page_lines, int line_width, int top_row, int left_column,
                      int default_attr, std::initializer_list<std::string> lines);
// Loads it into slide_text; false when the loader refused it.
bool load_text(const std::string& file);
// "L0", "L1", ... as the lines of a text.
std::string numbered_text(int page_lines, int line_width, int count);

// Virtual microseconds from the start of the run to the start of tick k
// after it; half_tick_us(k) lies in the middle of tick k.
std::int64_t tick_us(int k);
std::int64_t half_tick_us(int k);
// Ticks since the run started, across midnight.
int elapsed_ticks();

// Cells of a screen image (or the live screen), columns and rows from 1.
std::string screen_text(const std::uint8_t* screen, int column, int row, int count);
std::uint8_t attr_at(const std::uint8_t* screen, int column, int row);
const VirtualSnapshot* find_snapshot(const std::string& name);

// Fills the live screen with a pattern in which no two neighbours match.
void fill_screen_pattern();

}  // namespace korvel::test

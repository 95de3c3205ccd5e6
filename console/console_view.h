// What the presenter console knows of the show, and the screen it makes of
// it: pure functions of the messages and the time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console_protocol.h"
#include "render/page_number.h"

namespace korvel {

struct ConsoleShow {
  bool joined = false;          // the show said hello
  bool ended = false;           // the show said end
  std::int64_t started_us = 0;  // when the show began, on the console's monotonic clock
  int index = 0;                // from 1; 0 before the first slide
  int count = 0;
  std::string path;
  std::string next_path;
  bool has_page = false;
  int top_line = 0;
  int page_lines = 1;
  int line_count = 0;
  std::u32string notes;              // safe text
  std::vector<std::string> entries;  // every slide's background, from the entry lines
  // The talk's length (--duration), 0: none; the times row then says the
  // time left, or how far over it is.
  std::int64_t duration_us = 0;
  // What the presenter is typing or choosing: a slide number before Enter,
  // and the list of slides (g) with the one chosen and each one's title.
  std::string typed;
  bool picking = false;
  int picked = 1;  // from 1
  std::vector<std::string> titles;
};

// How the times row stands against --duration.
enum class TimeLeft { none, plenty, last_minutes, over };
TimeLeft time_left(const ConsoleShow& show, std::int64_t now_us);
// The row of the screen that shows the times (its colour follows time_left).
int times_row(const ConsoleShow& show);

// A slide's title for the list: the SAUCE title of its background, else the
// first line of its text without its colour codes; "" when neither has one.
std::string slide_title(const std::string& background_path);

// Takes one message in at the console's monotonic time. A slide message
// clears the notes: the caller reads the new slide's (read_notes).
void apply_show_message(ConsoleShow& show, const ShowMessage& message, std::int64_t now_us);

// The pages the text has, counted as the show's page label counts them
// (page_number, render/page_number.h, is the page the window shows).
int page_total(int line_count, int page_lines);

// "H:MM:SS", hours without a limit.
std::string elapsed_text(std::int64_t microseconds);
// "HH:MM:SS" of a time of day in seconds.
std::string clock_text(int seconds_of_day);

// The console's screen, `height` lines of at most `width` cells each, as UTF-8.
std::vector<std::string> console_screen(const ConsoleShow& show, int width, int height,
                                        std::int64_t now_us, int seconds_of_day);

}  // namespace korvel

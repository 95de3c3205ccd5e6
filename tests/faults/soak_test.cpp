// The show left running: a day of virtual time with random steering, and a
// quiet pass over midnight, in-process on the virtual host.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/printer.h"
#include "platform/virtual/virtual_host.h"
#include "programs/headless/script.h"
#include "programs/headless/snapshots.h"
#include "show/program.h"
#include "tests/faults/fault_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
// From the address sanitizer's run-time library (not every compiler ships
// its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace korvel::test {
namespace {

constexpr std::int64_t us_per_s = 1'000'000;
constexpr std::int64_t us_per_hour = 3600 * us_per_s;
constexpr int deck_size = 4;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer slows the virtual machine fifteenfold: a quarter of a day
// (still past midnight) keeps the run near half a minute.
constexpr int soak_hours = 6;
#else
constexpr int soak_hours = 24;  // about 8 s
#endif

// Slide i: every background cell is 0xE0 + i in attribute 0x10 + i.
std::uint8_t fill_of(int slide) { return static_cast<std::uint8_t>(0xE0 + slide); }
std::uint8_t attr_of(int slide) { return static_cast<std::uint8_t>(0x10 + slide); }

void write_deck(const TempDir& dir) {
  const char* texts[deck_size] = {
      "5,40,8,21,31,0,0\n",
      "3,60,2,11,78,1,0\n",
      "10,20,5,5,7,0,0\n",
      "1,80,25,1,112,0,0\n",
  };
  for (int slide = 0; slide < deck_size; ++slide) {
    std::string name = dir / ("S" + std::to_string(slide));
    write_file(name + ".DEB", background_bytes(fill_of(slide), attr_of(slide)));
    std::string text = texts[slide];
    for (int line = 0; line < 4 + 9 * slide; ++line) {
      text +=
          "\x1b[1;33mbold\x1b[0m plain \x1b[5mblink\x1b[44m on blue " + std::to_string(line) + "\n";
    }
    write_file(name + ".DET", text);
  }
}

// The keys a user may press at random; F2 (a real shell) and Esc (the end)
// are left out.
const char* const random_keys[] = {"Down", "Up", "PgDn", "PgUp", "Home",  "End", "F1",
                                   "F3",   "F5", "F6",   "F7",   "F8",    "F9",  "F10",
                                   "+",    "-",  "*",    "x",    "Right", "Left"};

// Random steering from a fixed seed from `from` to `to`, gaps of up to two
// virtual minutes; a snapshot every virtual minute.
void schedule_random_input(std::int64_t from, std::int64_t to, std::uint32_t seed) {
  std::mt19937 random(seed);
  for (std::int64_t at = from; at < to; at += 1 + random() % (120 * us_per_s)) {
    unsigned what = random() % 10;
    if (what < 7) {
      korvel::virtual_key_at(at, korvel::script_key_code(random_keys[random() % 20]));
    } else if (what < 9) {
      korvel::virtual_mouse_motion_at(at, 0, static_cast<int>(random() % 33) - 16);
    } else {
      korvel::virtual_mouse_press_at(at, static_cast<int>(random() % 3));
    }
  }
  for (std::int64_t at = from + 60 * us_per_s; at < to; at += 60 * us_per_s) {
    korvel::virtual_snapshot_at(at, "m" + std::to_string(at / (60 * us_per_s)));
  }
}

// Every cell holds a glyph the deck, the page label or a pop-up can write.
// (Any attribute may stand under any glyph: one sweep brings glyphs and
// colours from opposite sides.)
std::string first_invalid_cell(const std::uint8_t* screen) {
  for (int cell = 0; cell < 2000; ++cell) {
    std::uint8_t c = screen[2 * cell];
    bool fill = c >= fill_of(0) && c < fill_of(deck_size);
    bool text =
        c == 0 || c == 0x18 || c == 0x19 || (c >= 0x20 && c <= 0x7E) || (c >= 0xB3 && c <= 0xDF);
    if (!fill && !text) {
      return "cell " + std::to_string(cell) + " holds " + std::to_string(c);
    }
  }
  return "";
}

std::size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

struct SoakResult {
  int status = -1;
  int snapshots = 0;
  int distinct_backgrounds = 0;
  std::string problem;
};

// What F8 prints during the run goes into *printed.
SoakResult run_for(const TempDir& dir, std::int64_t start_of_day_us, std::int64_t length_us,
                   std::uint32_t seed, std::string* printed) {
  reset_machine(start_of_day_us);
  korvel::printer_capture_to(printed);
  schedule_random_input(2 * us_per_s, length_us, seed);
  korvel::virtual_stop_at(length_us, 0);
  korvel::ShowStart options;
  options.has_seed = true;
  options.seed = seed;
  options.patterns = {dir / "S*"};
  SoakResult result;
  result.status = korvel::run_program(options);
  bool seen[deck_size] = {};
  for (const korvel::VirtualSnapshot& shot : korvel::virtual_snapshots()) {
    ++result.snapshots;
    std::string problem = first_invalid_cell(shot.screen.cells.data());
    if (!problem.empty() && result.problem.empty()) result.problem = shot.name + ": " + problem;
    std::uint8_t corner = shot.screen.cells[0];
    if (corner >= fill_of(0) && corner < fill_of(deck_size)) seen[corner - fill_of(0)] = true;
  }
  for (bool s : seen) result.distinct_backgrounds += s ? 1 : 0;
  reset_machine(start_of_day_us);  // lets the snapshots go
  return result;
}

// A virtual day from 23:00, through midnight, with random steering: every
// minute's screen is sound, every slide shows up, and the heap in use after
// the day is what it was after one hour (a slide's lines kept by mistake
// would add up to megabytes).
TEST(Soak, ADayOfRandomSteeringKeepsTheScreenSoundAndTheHeapFlat) {
  TempDir dir;
  write_deck(dir);
  std::string printed;
  SoakResult warm = run_for(dir, 23 * us_per_hour, us_per_hour, 1234, &printed);
  printed.clear();
  printed.shrink_to_fit();
  const std::size_t heap_after_hour = heap_in_use();

  SoakResult day = run_for(dir, 23 * us_per_hour, soak_hours * us_per_hour, 1234, &printed);
  std::size_t printed_bytes = printed.size();
  printed.clear();
  printed.shrink_to_fit();
  const std::size_t heap_after_day = heap_in_use();

  EXPECT_EQ(warm.status, 0);
  EXPECT_EQ(day.status, 0);
  EXPECT_EQ(day.snapshots, soak_hours * 60 - 1);
  EXPECT_EQ(day.problem, "");
  EXPECT_EQ(day.distinct_backgrounds, deck_size);
  EXPECT_GT(printed_bytes, 0u) << "F8 never printed: the steering did not reach the show";
  EXPECT_LT(heap_after_day, heap_after_hour + 64 * 1024)
      << "after one hour " << heap_after_hour << " bytes, after a day " << heap_after_day;
}

// Left alone over midnight, where the tick clock goes back to 0, the show
// goes on moving from slide to slide.
TEST(Soak, MidnightDoesNotStopTheShow) {
  TempDir dir;
  write_deck(dir);
  reset_machine(23 * us_per_hour + 59 * 60 * us_per_s + 30 * us_per_s);
  for (int n = 1; n <= 60; ++n) korvel::virtual_snapshot_at(n * 5 * us_per_s, std::to_string(n));
  korvel::virtual_stop_at(301 * us_per_s, 0);
  korvel::ShowStart options;
  options.has_seed = true;
  options.patterns = {dir / "S*"};
  ASSERT_EQ(korvel::run_program(options), 0);
  // Slides after midnight (from the seventh snapshot on), by their corner;
  // the first of them sets where the counting starts.
  int changes = 0;
  int last = -1;
  for (const korvel::VirtualSnapshot& shot : korvel::virtual_snapshots()) {
    if (shot.at_us <= 35 * us_per_s) continue;
    if (last >= 0 && shot.screen.cells[0] != last) ++changes;
    last = shot.screen.cells[0];
  }
  EXPECT_GE(changes, 4) << "the slides stopped moving on after midnight";
}

}  // namespace
}  // namespace korvel::test

// Importing a megabyte of ANSI art (the goal: well under 20 ms): colour
// changes, blocks, cursor moves and line ends in the mix the editors write,
// and a colour change at every cell.
#include <benchmark/benchmark.h>

#include <string>

#include "art/import.h"
#include "art/writers.h"

namespace {

std::string megabyte_of_ansi() {
  std::string bytes;
  for (int row = 0; bytes.size() < (1u << 20); ++row) {
    for (int column = 0; column < 80; column += 4) {
      bytes += "\x1B[" + std::to_string(30 + (row + column) % 8) + ";" +
               std::to_string(40 + column % 8) + "m\xDB\xB2\xB1";
      bytes += column % 16 == 0 ? "\x1B[1C" : "\xB0";
    }
    bytes += "\x1B[0m\r\n";
  }
  return bytes;
}

// The worst the editors write: a new colour for every cell, each given in
// full (as our own export writes a picture whose every cell differs).
std::string megabyte_of_colour_changes() {
  korvel::art::Canvas canvas;
  for (int i = 0; i < 80 * 25; ++i)
    korvel::art::put_cell(
        canvas, i % 80, i / 80,
        {static_cast<std::uint8_t>(0xB0 + i % 3), static_cast<std::uint8_t>(i * 37)});
  int stand_ins = 0;
  std::string screen = korvel::art::write_ans(canvas, korvel::art::Sauce{}, stand_ins);
  screen = screen.substr(0, screen.find('\x1A'));  // the picture without its record
  std::string bytes;
  while (bytes.size() < (1u << 20)) bytes += screen;
  return bytes;
}

void import_megabyte(benchmark::State& state, std::string bytes) {
  for (auto _ : state) {
    korvel::art::ArtImage image = korvel::art::import_art(bytes, ".ans");
    benchmark::DoNotOptimize(image.canvas.cells.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK_CAPTURE(import_megabyte, ans, megabyte_of_ansi())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(import_megabyte, ans_colour_per_cell, megabyte_of_colour_changes())
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Importing a megabyte of ANSI art: colour changes, blocks, cursor moves and
// line ends in the mix the editors write.
#include <benchmark/benchmark.h>

#include <string>

#include "art/import.h"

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

void import_megabyte_ans(benchmark::State& state) {
  std::string bytes = megabyte_of_ansi();
  for (auto _ : state) {
    korvel::art::ArtImage image = korvel::art::import_art(bytes, ".ans");
    benchmark::DoNotOptimize(image.canvas.cells.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(import_megabyte_ans)->Unit(benchmark::kMillisecond);

}  // namespace

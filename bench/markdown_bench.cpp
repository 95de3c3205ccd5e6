// Converting a 60-slide markdown deck (the goal: under 50 ms): headings,
// wrapped paragraphs with emphasis, code and links, lists, a table, a code
// block, notes and a column layout on every slide, each with its themed
// background and FIGlet title.
#include <benchmark/benchmark.h>

#include <string>

#include "markdown/convert.h"

namespace {

std::string sixty_slides() {
  std::string deck = "---\ntitle: A Benchmark Deck\nauthor: The Bench\n---\n\n";
  for (int i = 1; i < 60; ++i) {
    deck += "Slide number " + std::to_string(i) + "\n---\n\n";
    deck +=
        "A paragraph with **strong** words, *emphasis*, `inline code` and a "
        "[link](https://example.com/" +
        std::to_string(i) +
        ") that runs on for long enough to be wrapped at words several times over "
        "inside the text window \xE2\x86\x92 with a character to transliterate.\n\n";
    deck += "- first point\n- second point\n  - nested point\n1. one\n2. two\n\n";
    deck += "| Name | Value | Note |\n|:--|--:|:-:|\n| a | 1 | first |\n| bb | 22 | second |\n\n";
    deck += "```rust +line_numbers\nfn main() {\n    println!(\"slide\");\n}\n```\n\n";
    deck +=
        "<!-- column_layout: [1, 1] -->\n<!-- column: 0 -->\nLeft side text.\n"
        "<!-- column: 1 -->\nRight side text.\n<!-- reset_layout -->\n\n";
    deck += "<!-- speaker_note: Say something about slide " + std::to_string(i) + ". -->\n\n";
    deck += "<!-- end_slide -->\n\n";
  }
  return deck;
}

void BM_ConvertSixtySlides(benchmark::State& state) {
  const std::string deck = sixty_slides();
  korvel::markdown::Conversion conversion;
  for (auto _ : state) {
    bool ok = korvel::markdown::convert_markdown(deck, {}, conversion);
    if (!ok || conversion.slides != 60) state.SkipWithError("the deck did not convert");
    benchmark::DoNotOptimize(conversion.files.data());
  }
  state.counters["slides"] = conversion.slides;
}
BENCHMARK(BM_ConvertSixtySlides)->Unit(benchmark::kMillisecond);

}  // namespace

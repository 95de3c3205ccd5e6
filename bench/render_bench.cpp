// Loading a full-size text and drawing a full page of it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/pc_state.h"
#include "render/attr_state.h"
#include "render/page_view.h"
#include "show/program_state.h"
#include "slides/slide_text.h"

namespace korvel {
namespace {

// 79 characters with colour changes and a tab, and the line end: each one
// stored line of 80 that fills 80 cells.
std::string coloured_line(int number) {
  // For number 12 the digit is 12 % 8 = 4; 7 escape bytes, "12" and a tab make 10 bytes, 30 x pad
  // that to 40, then 7 more escape bytes and 32 y reach 79.
  std::string line = "\x1B[1;3" + std::to_string(number % 8) + "m" + std::to_string(number) + "\t";
  while (line.size() < 40) line += 'x';
  line += "\x1B[0;44m";
  while (line.size() < 79) line += 'y';
  return line + "\r\n";
}

std::string text_file(int page_lines, int lines) {
  std::string bytes = std::to_string(page_lines) + ",80,1,1,23,0,0\r\n";
  for (int i = 0; i < lines; ++i) bytes += coloured_line(i);
  return bytes;
}

struct TempFile {
  std::string path;
  explicit TempFile(const std::string& bytes) {
    // mkstemp writes the chosen name over the X's, so this must be a writable array, not a pointer
    // to the literal.
    char pattern[] = "/tmp/korvel-render-bench-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    path = pattern;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // written before the constructor returns.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~TempFile() { unlink(path.c_str()); }
};

void BM_LoadFullText(benchmark::State& state) {
  TempFile file(text_file(24, max_lines_read));
  for (auto _ : state) {
    if (!load_slide_text(file.path.c_str()) || slide_text.line_count != max_lines_read) {
      state.SkipWithError("load failed");
    }
    benchmark::DoNotOptimize(slide_text.line_count);
    // Released inside the loop so that each pass loads afresh; the release is therefore part of
    // the measured time.
    release_slide_text();
  }
}
BENCHMARK(BM_LoadFullText)->Unit(benchmark::kMillisecond);

void BM_ShowFullPage(benchmark::State& state) {
  reset_program_state();
  std::string bytes = text_file(24, 40);
  if (!parse_slide_text(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) {
    state.SkipWithError("parse failed");
  }
  for (auto _ : state) {
    show_page(0);
    benchmark::ClobberMemory();
  }
  release_slide_text();
}
BENCHMARK(BM_ShowFullPage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvel

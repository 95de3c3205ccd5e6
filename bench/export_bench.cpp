// Exporting the demo deck: korvel-headless run as a user runs it, writing
// the slides as PNG images and as one HTML page, and the drawing and
// encoding of one screen on their own. The goal is under a second for the
// PNG and HTML exports together; a run over it is reported as an error.
#include <benchmark/benchmark.h>
#include <glob.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "export/html_page.h"
#include "export/png_file.h"
#include "export/screen_image.h"
#include "export/vga_font.h"

extern char** environ;

namespace korvel {
namespace {

constexpr double goal_seconds = 1.0;

std::vector<std::string> demo_deck() {
  std::vector<std::string> files;
  glob_t found;
  if (glob(KORVEL_EXAMPLES_DIR "/*.DEB", 0, nullptr, &found) == 0) {
    for (std::size_t i = 0; i < found.gl_pathc; ++i) files.emplace_back(found.gl_pathv[i]);
  }
  globfree(&found);
  return files;
}

// korvel-headless --export KIND --output PATH on the demo deck; true when it
// ended with status 0.
bool export_deck(const std::string& kind, const std::string& output) {
  std::vector<std::string> words = {
      KORVEL_HEADLESS_BINARY, "--seed", "1", "--export", kind, "--output", output};
  for (const std::string& file : demo_deck()) words.push_back(file);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    char pattern[] = "/tmp/korvel-export-bench-XXXXXX";
    path = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
};

void run_exports(benchmark::State& state, const std::vector<std::string>& kinds) {
  if (demo_deck().empty()) return state.SkipWithError("no demo deck in " KORVEL_EXAMPLES_DIR);
  ScratchDir scratch;
  double slowest = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(scratch.path / "png");
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& kind : kinds) {
      const std::string output = (scratch.path / (kind == "png" ? "png" : "page.html")).string();
      if (!export_deck(kind, output))
        return state.SkipWithError(("--export " + kind + " failed").c_str());
    }
    slowest = std::max(
        slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["slowest_s"] = slowest;
  if (slowest >= goal_seconds) state.SkipWithError("over the one-second goal");
}

void BM_ExportDemoPng(benchmark::State& state) { run_exports(state, {"png"}); }
BENCHMARK(BM_ExportDemoPng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportDemoHtml(benchmark::State& state) { run_exports(state, {"html"}); }
BENCHMARK(BM_ExportDemoHtml)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportDemoPngAndHtml(benchmark::State& state) { run_exports(state, {"png", "html"}); }
BENCHMARK(BM_ExportDemoPngAndHtml)->Unit(benchmark::kMillisecond)->UseRealTime();

// One screen of varied cells, drawn and encoded as a PNG.
void BM_DrawAndEncodeScreen(benchmark::State& state) {
  GlyphSet glyphs;
  std::string error;
  if (!load_glyphs(default_vga_font, glyphs, error)) return state.SkipWithError(error.c_str());
  Screen screen;
  for (int i = 0; i < screen_cells; ++i) {
    screen.cells[2 * i] = static_cast<std::uint8_t>(i * 7);
    screen.cells[2 * i + 1] = static_cast<std::uint8_t>(i * 13);
  }
  std::string bytes;
  for (auto _ : state) {
    if (!encode_png(draw_screen(screen, glyphs, static_cast<int>(state.range(0))), bytes, error))
      return state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_DrawAndEncodeScreen)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvel

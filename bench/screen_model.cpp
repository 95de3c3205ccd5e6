#include "bench/screen_model.h"

#include <algorithm>

namespace korvel {
namespace {

std::vector<char32_t> glyphs_of(const test::TerminalModel& terminal) {
  std::vector<char32_t> glyphs(terminal.grid.size());
  std::transform(terminal.grid.begin(), terminal.grid.end(), glyphs.begin(),
                 [](const test::ModelCell& cell) { return cell.glyph; });
  return glyphs;
}

}  // namespace

void reset_screen_model(ScreenModel& m) {
  m = ScreenModel{};
  m.terminal.streaming = true;
  m.at_update = glyphs_of(m.terminal);
}

bool feed_screen_model(ScreenModel& m, const char* bytes, std::size_t count, int* changed) {
  const int updates = m.terminal.updates;
  m.terminal.feed(std::string_view(bytes, count));
  std::vector<char32_t> now = glyphs_of(m.terminal);
  int differ = 0;
  for (std::size_t i = 0; i < now.size(); ++i) differ += now[i] != m.at_update[i] ? 1 : 0;
  const bool updated = m.terminal.updates > updates || (m.terminal.sync_depth == 0 && differ > 0);
  if (!updated) return false;
  *changed = differ;
  m.at_update = std::move(now);
  return true;
}

std::string model_text(const ScreenModel& m, int row, int column, int length) {
  return test::row_text(m.terminal, row, column, length);
}

bool model_row_has(const ScreenModel& m, int row, const std::string& text) {
  return model_text(m, row, 0, model_columns).find(text) != std::string::npos;
}

int model_count(const ScreenModel& m, char32_t glyph) {
  return static_cast<int>(
      std::count_if(m.terminal.grid.begin(), m.terminal.grid.end(),
                    [glyph](const test::ModelCell& cell) { return cell.glyph == glyph; }));
}

}  // namespace korvel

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

// Where the first synchronised-update bracket ends in bytes, counting the
// start of a bracket that an earlier read cut off (the model keeps it):
// just past its last byte, or bytes.size() when none ends there.
std::size_t first_bracket_end(const std::string& kept, std::string_view bytes) {
  static constexpr std::string_view brackets[] = {"\x1b[?2026h", "\x1b[?2026l"};
  const std::string joined =
      kept + std::string(bytes.substr(0, std::min<std::size_t>(bytes.size(), 65536)));
  std::size_t cut = bytes.size();
  for (std::string_view bracket : brackets) {
    const std::size_t at = joined.find(bracket);
    if (at != std::string::npos) cut = std::min(cut, at + bracket.size() - kept.size());
  }
  return cut;
}

// Feeds the bytes in pieces that end after each synchronised-update
// bracket, counting the glyphs that pieces fed outside an update change.
void feed_counting_loose(ScreenModel& m, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t cut = first_bracket_end(m.terminal.pending, bytes);
    const bool outside = m.terminal.sync_depth == 0;
    const std::vector<char32_t> before = outside ? glyphs_of(m.terminal) : std::vector<char32_t>{};
    m.terminal.feed(bytes.substr(0, cut));
    if (outside) {
      const std::vector<char32_t> after = glyphs_of(m.terminal);
      for (std::size_t i = 0; i < after.size(); ++i)
        m.loose_changes += after[i] != before[i] ? 1 : 0;
    }
    bytes.remove_prefix(cut);
  }
}

bool feed_screen_model(ScreenModel& m, const char* bytes, std::size_t count, int* changed) {
  const int updates = m.terminal.updates;
  feed_counting_loose(m, std::string_view(bytes, count));
  std::vector<char32_t> now = glyphs_of(m.terminal);
  int differ = 0;
  for (std::size_t i = 0; i < now.size(); ++i) differ += now[i] != m.at_update[i] ? 1 : 0;
  const bool updated = m.terminal.updates > updates || (m.terminal.sync_depth == 0 && differ > 0);
  // at_update is left as it was, so changes made in an unfinished update still count when a later
  // chunk closes it.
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

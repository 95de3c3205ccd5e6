/*
 * Reads a run's snapshot files and takes characters out of their two-byte cells.
 */
#include "tests/faults/fault_fixture.h"

namespace korvel::test {

std::string snapshot_cells(const TempDir& dir, const std::string& name) {
  return read_file(dir / ("snaps/" + name + ".cells"));
}

std::uint8_t char_at(const std::string& cells, int column, int row) {
  // Cell (80, 25) is index 1999, so byte 3998; at() throws on a shorter snapshot.
  return static_cast<std::uint8_t>(cells.at(2 * ((row - 1) * 80 + column - 1)));
}

std::string screen_string(const std::string& cells) {
  std::string text;
  for (std::size_t i = 0; i < cells.size(); i += 2) text += cells[i];
  return text;
}

}  // namespace korvel::test

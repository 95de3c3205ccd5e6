#include "tests/faults/fault_fixture.h"

namespace korvel_faults {

std::string background_bytes(std::uint8_t fill, std::uint8_t attr) {
  std::string bytes("\xFD\x00\xB8\x00\x00\xA0\x0F", 7);
  for (int cell = 0; cell < 2000; ++cell) {
    bytes += static_cast<char>(fill);
    bytes += static_cast<char>(attr);
  }
  return bytes;
}

std::string snapshot_cells(const TempDir& dir, const std::string& name) {
  return read_file(dir / ("snaps/" + name + ".cells"));
}

std::uint8_t char_at(const std::string& cells, int column, int row) {
  return static_cast<std::uint8_t>(cells.at(2 * ((row - 1) * 80 + column - 1)));
}

std::uint8_t attr_at(const std::string& cells, int column, int row) {
  return static_cast<std::uint8_t>(cells.at(2 * ((row - 1) * 80 + column - 1) + 1));
}

}  // namespace korvel_faults

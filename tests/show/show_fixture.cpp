#include "tests/show/show_fixture.h"

#include <string>

namespace korvel_test {

void write_background(const std::string& path, char fill, unsigned char attr) {
  std::string bytes("\xFD\x00\xB8\x00\x00\xA0\x0F", 7);
  for (int cell = 0; cell < 2000; ++cell) {
    bytes += fill;
    bytes += static_cast<char>(attr);
  }
  write_file(path, bytes);
}

void write_text(const std::string& path, int bright_background) {
  write_file(path, "1,80,1,1,7," + std::to_string(bright_background) + ",0\nHello\nWorld\n");
}

void write_slide(const TempDir& dir, const std::string& name, char fill, int bright_background) {
  write_background(dir / (name + ".DEB"), fill);
  write_text(dir / (name + ".DET"), bright_background);
}

CellAt cell_at(const std::uint8_t* screen, int column, int row) {
  int offset = 2 * ((row - 1) * 80 + (column - 1));
  return {screen[offset], screen[offset + 1]};
}

}  // namespace korvel_test

/*
 * Writes the background and text files of test slides and reads single cells back out of a screen
 * buffer.
 */
#include "tests/show/show_fixture.h"

#include <string>

#include "tests/kit/deck_bytes.h"

namespace korvel::test {

namespace {

void write_text(const std::string& path, int bright_background) {
  write_file(path, "1,80,1,1,7," + std::to_string(bright_background) + ",0\nHello\nWorld\n");
}

}  // namespace

void write_background(const std::string& path, char fill, unsigned char attr) {
  write_file(path, background_bytes(static_cast<std::uint8_t>(fill), attr));
}

void write_slide(const TempDir& dir, const std::string& name, char fill, int bright_background) {
  write_background(dir / (name + ".DEB"), fill);
  write_text(dir / (name + ".DET"), bright_background);
}

CellAt cell_at(const std::uint8_t* screen, int column, int row) {
  // A cell is two bytes, character first, in rows of 80: cell (80, 25) starts at 2 * (24 * 80 +
  // 79) = 3998.
  int offset = 2 * ((row - 1) * 80 + (column - 1));
  return {screen[offset], screen[offset + 1]};
}

}  // namespace korvel::test

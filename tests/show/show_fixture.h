// Small decks on disk for the show tests.
#pragma once

#include <cstdint>
#include <string>

#include "tests/kit/temp_dir.h"
#include "tests/kit/virtual_machine.h"

namespace korvel::test {

// A background whose every cell is the character fill in attribute attr.
void write_background(const std::string& path, char fill, unsigned char attr = 0x17);

// name.DEB and name.DET in dir: the background all fill, and a text of one
// window line at the top left, 80 cells wide, with the given
// bright-background field.
void write_slide(const TempDir& dir, const std::string& name, char fill, int bright_background = 0);

// The character and attribute of screen cell (column, row), both from 1.
struct CellAt {
  std::uint8_t character;
  std::uint8_t attribute;
};
CellAt cell_at(const std::uint8_t* screen, int column, int row);

}  // namespace korvel::test

// Decks on disk and runs of korvel-headless for the fault tests.
#pragma once

#include <cstdint>
#include <string>

#include "tests/kit/deck_bytes.h"
#include "tests/kit/headless_run.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/virtual_machine.h"

namespace korvel::test {

// The screen memory of snapshot `name` written by a run into dir/snaps.
std::string snapshot_cells(const TempDir& dir, const std::string& name);

// The character of cell (column, row), both from 1, of 4000 bytes.
std::uint8_t char_at(const std::string& cells, int column, int row);

// The characters of those cells alone, row after row.
std::string screen_string(const std::string& cells);

}  // namespace korvel::test

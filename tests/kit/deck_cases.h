// Tables of korvel-deck runs, and the cells of the backgrounds they write.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "tests/kit/headless_run.h"

namespace korvel::test {

// One run of korvel-deck and what it must say.
struct DeckCase {
  const char* name;
  std::vector<std::string> args;  // "DIR/" stands for the scratch folder
  int status;
  const char* out;  // part of standard output
  const char* err;  // part of standard error
};

inline HeadlessRun run_deck_case(const TempDir& dir, const DeckCase& c) {
  std::vector<std::string> args = c.args;
  for (std::string& arg : args) {
    if (arg.starts_with("DIR/")) arg = dir / arg.substr(4);
  }
  return run_deck(dir, args);
}

inline void expect_deck_run(const TempDir& dir, const DeckCase& c) {
  SCOPED_TRACE(c.name);
  HeadlessRun result = run_deck_case(dir, c);
  EXPECT_EQ(result.status, c.status) << result.out << result.err;
  EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
  EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
}

// The cell at (column, row), from 1, of a background file's bytes.
inline std::pair<int, int> deb_cell(const std::string& deb, int column, int row) {
  std::size_t at = 7 + 2 * ((row - 1) * 80 + (column - 1));
  return {static_cast<unsigned char>(deb[at]), static_cast<unsigned char>(deb[at + 1])};
}

}  // namespace korvel::test

// Snapshots written as files for the headless runner.
#include "programs/headless/snapshot_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace korvel::test {
namespace {

// A path that cannot be opened gives an empty string, so a missing file fails the comparisons
// below instead of stopping the test. Binary mode keeps the bytes as they are on disk.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Each cell is a character byte followed by an attribute byte. The attribute is the low byte of
// the cell number, so cell 300 gets 44, and a writer that drops or misplaces attributes is
// noticed.
VirtualSnapshot sample_snapshot() {
  VirtualSnapshot shot{};
  shot.name = "frame";
  for (int i = 0; i < screen_cells; ++i) {
    shot.screen.cells[2 * i] = ' ';
    shot.screen.cells[2 * i + 1] = static_cast<std::uint8_t>(i);
  }
  const std::uint8_t row1[] = {0xDA, 0xC4, 'K', 0x00, 0x01, 0x7F};
  for (std::size_t c = 0; c < sizeof row1; ++c) shot.screen.cells[2 * c] = row1[c];
  shot.screen.cells[2 * (24 * 80 + 79)] = 0xDB;
  return shot;
}

TEST(SnapshotFiles, TheTextViewShowsEveryCellAsItsGlyph) {
  const VirtualSnapshot shot = sample_snapshot();
  const std::string text = screen_text(shot.screen);
  std::istringstream lines(text);
  std::string line;
  int rows = 0;
  std::string first, last;
  while (std::getline(lines, line)) {
    if (rows == 0) first = line;
    last = line;
    ++rows;
  }
  EXPECT_EQ(rows, 25);
  // Six glyphs and 74 spaces fill the 80 columns. The byte 0x00 shows as a space, while 0x01 and
  // 0x7F have glyphs of their own.
  EXPECT_EQ(first, "\u250C\u2500K \u263A\u2302" + std::string(74, ' '));
  EXPECT_EQ(last, std::string(79, ' ') + "\u2588");
  // getline gives the same rows with or without a final newline, so that newline is checked apart.
  EXPECT_EQ(text.back(), '\n');
}

TEST(SnapshotFiles, CellsTextAndModeAreWrittenUnderTheSnapshotsName) {
  char pattern[] = "/tmp/korvel-snap-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  VirtualSnapshot shot = sample_snapshot();
  std::string error;
  // Both rounds write to the same names, so the second must replace the mode file of the first,
  // not add to it.
  for (const auto& [mode, line] : {std::pair{1, "blink\n"}, std::pair{0, "bright\n"}}) {
    shot.screen.blink_mode = mode;
    ASSERT_TRUE(write_snapshot_files(dir, shot, SnapshotKinds{}, error)) << error;
    EXPECT_EQ(file_bytes(dir + "/frame.mode"), line);
  }
  const std::string cells = file_bytes(dir + "/frame.cells");
  ASSERT_EQ(cells.size(), static_cast<std::size_t>(screen_bytes));
  EXPECT_EQ(std::memcmp(cells.data(), shot.screen.cells.data(), screen_bytes), 0);
  EXPECT_EQ(file_bytes(dir + "/frame.txt"), screen_text(shot.screen));
  EXPECT_FALSE(write_snapshot_files(dir + "/missing", shot, SnapshotKinds{}, error));
  EXPECT_NE(error.find("/missing/frame.cells"), std::string::npos) << error;
  const std::string command = "rm -rf " + dir;
  ASSERT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace korvel::test

// The console's look ahead: the next slide as the show draws it, in half
// blocks with its colours.
#include <gtest/gtest.h>

#include <string>

#include "console/slide_preview.h"
#include "tests/kit/deck_bytes.h"
#include "tests/kit/headless_run.h"
#include "tests/kit/temp_dir.h"

namespace korvel::test {
namespace {

// What the console pictures is exactly the screen the show stands on once
// the slide's transition is over.
TEST(SlidePreview, IsTheScreenTheShowDraws) {
  if (!headless_known()) GTEST_SKIP() << "the path of korvel-headless is not known to this build";
  TempDir dir;
  write_file(dir / "A.DEB", background_bytes(0xB1, 0x1E));
  write_file(dir / "A.DET",
             "3,40,5,10,31,0,0\r\n\x1b[1;33mFirst\x1b[0m line\r\nsecond\r\nthird\r\nfourth\r\n");
  // F9 at once: the first page stands, as the console pictures it.
  write_file(dir / "run.script", "at 100 key F9\nat 3000 snap standing\nend\n");
  const HeadlessRun run =
      run_headless(dir, {"--seed", "5", "--hold", "--script", dir / "run.script", "--snapshots",
                         dir / "out", dir / "A.DEB"});
  ASSERT_EQ(run.status, 0) << run.err;
  Screen preview;
  std::string why;
  ASSERT_TRUE(preview_screen(dir / "A.DEB", preview, why)) << why;
  const std::string shown = read_file(dir / "out/standing.cells");
  ASSERT_EQ(shown.size(), screen_bytes);
  const std::string pictured(preview.cells.begin(), preview.cells.end());
  std::size_t first_difference = 0;
  while (first_difference < shown.size() && pictured[first_difference] == shown[first_difference])
    ++first_difference;
  EXPECT_EQ(first_difference, shown.size())
      << "cell " << first_difference / 2 << ": " << int(pictured[first_difference] & 0xFF) << " vs "
      << int(shown[first_difference] & 0xFF);

  write_file(dir / "B.DEB", background_bytes(' ', 0x07));
  EXPECT_FALSE(preview_screen(dir / "B.DEB", preview, why));
  EXPECT_NE(why.find("no such file"), std::string::npos) << why;
}

TEST(SlidePreview, TwoRowsToACellInTheirColours) {
  Screen screen;
  for (int cell = 0; cell < screen_cells; ++cell) {
    const int row = cell / screen_columns;
    screen.cells[2 * cell] = row == 1 ? 0xDB : ' ';       // row 2 inked in its glyph's colour
    screen.cells[2 * cell + 1] = row == 1 ? 0x0C : 0x10;  // light red ink; blue backgrounds
  }
  screen.blink_mode = 1;
  const std::vector<std::string> rows = preview_rows(screen);
  ASSERT_EQ(rows.size(), 13u);
  // Row 1 blue over row 2's light red (the VGA's 0xFF5555), then blue over blue.
  EXPECT_TRUE(rows[0].starts_with("\x1b[38;2;0;0;170m\x1b[48;2;255;85;85m\u2580\u2580"));
  EXPECT_TRUE(rows[1].starts_with("\x1b[38;2;0;0;170m\x1b[48;2;0;0;170m\u2580\u2580"));
  // Row 25 sits over black.
  EXPECT_TRUE(rows[12].starts_with("\x1b[38;2;0;0;170m\x1b[48;2;0;0;0m\u2580\u2580"));
  for (const std::string& row : rows) EXPECT_EQ(row.substr(row.size() - 3), "\x1b[m");
}

}  // namespace
}  // namespace korvel::test

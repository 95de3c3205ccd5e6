/*
 * Checks load_background against real files: it must skip seven header bytes whatever they hold,
 * take one screen of cells, ignore what follows, and refuse short files and paths that are not
 * regular files.
 */
#include "slides/background.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "tests/kit/temp_dir.h"

namespace korvel::test {
namespace {

// Cells that run through every byte value, CR, LF and Ctrl-Z among them.
std::string cell_bytes() {
  std::string cells(screen_bytes, '\0');
  // As 7 is odd, 256 consecutive cells take 256 different values; cell 1, for example, is 10, a
  // line feed.
  for (int i = 0; i < screen_bytes; ++i) cells[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return cells;
}

struct SizeCase {
  const char* name;
  std::string header;
  std::size_t cell_count;  // bytes of cells after the header
  std::string trailer;
  int loads;
};

TEST(LoadBackground, TakesTheCellsAfterSevenHeaderBytes) {
  // The first header contains zero bytes, so its length is given explicitly; a plain literal would
  // stop at the first one.
  const SizeCase cases[] = {
      {"exactly 4007 bytes", std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7), screen_bytes, "", 1},
      {"arbitrary header", "\r\n\x1A\x1Axyz", screen_bytes, "", 1},
      {"longer file", "1234567", screen_bytes, std::string(100, '\x55'), 1},
      {"4006 bytes", "1234567", screen_bytes - 1, "", 0},
      {"header only", "1234567", 0, "", 0},
      {"shorter than the header", "1234", 0, "", 0},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string cells = cell_bytes().substr(0, c.cell_count);
    std::string path = write_file(dir / "slide.deb", c.header + cells + c.trailer);
    BackgroundImage image;
    // Prefilled so that a load reporting success without writing every cell fails the comparison.
    std::memset(image.cells.data(), 0xEE, sizeof image.cells);
    ASSERT_EQ(load_background(path.c_str(), image), c.loads);
    if (c.loads) {
      EXPECT_EQ(0, std::memcmp(image.cells.data(), cells.data(), screen_bytes));
    }
  }
}

TEST(LoadBackground, FailsWithoutARegularFile) {
  TempDir dir;
  std::string fifo = dir / "pipe.deb";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  BackgroundImage image;
  EXPECT_EQ(load_background((dir / "missing.deb").c_str(), image), 0);
  EXPECT_EQ(load_background(dir.path.c_str(), image), 0);
  // A FIFO without a writer would block an ordinary open for good.
  EXPECT_EQ(load_background(fifo.c_str(), image), 0);
  // A device that never runs out of bytes, so a check for enough data alone would accept it.
  EXPECT_EQ(load_background("/dev/zero", image), 0);
}

}  // namespace
}  // namespace korvel::test

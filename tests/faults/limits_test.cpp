// The show at the edges of what its files may hold: the fullest deck, and
// header numbers at and beyond the 16-bit limits, run by korvel-headless.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/faults/fault_fixture.h"

namespace korvel::test {
namespace {

class Limits : public testing::Test {
 protected:
  void SetUp() override {
    if (!headless_known()) GTEST_SKIP() << "the path of korvel-headless is not known to this build";
  }
  TempDir dir;
};

// 3999 lines of 80 characters: each is stored as the 80 characters and then
// a line of its line feed alone, so only the first 2000 lines of the file fit
// under the 3999 stored lines.
std::string long_text() {
  std::string text = "20,80,1,1,7,0,0\r\n";
  for (int line = 1; line <= 3999; ++line) {
    char label[8];
    std::snprintf(label, sizeof label, "L%04d", line);
    text += label + std::string(75, '.') + "\r\n";
  }
  return text;
}

// 61 slides, each its own background (so a snapshot tells which slide is
// up) and the same long text: the list keeps the first 60, F6 walks through
// all of them and back to the first, End shows the last stored line.
TEST_F(Limits, SixtyFullSlidesCycleAndTheSixtyFirstIsNeverShown) {
  mkdir((dir / "deck").c_str(), 0755);
  write_file(dir / "text.DET", long_text());
  std::string script;
  for (int slide = 0; slide <= 60; ++slide) {
    char name[16];
    std::snprintf(name, sizeof name, "S%02d", slide);
    const std::string base = dir / ("deck/" + std::string(name));
    write_file(base + ".DEB", background_bytes(static_cast<std::uint8_t>(0x80 + slide), 0x1E));
    ASSERT_EQ(link((dir / "text.DET").c_str(), (base + ".DET").c_str()), 0);
    const long at = 6000L * slide;
    script += "at " + std::to_string(at + 5000) + " snap s" + std::to_string(slide) + "\n";
    script += "at " + std::to_string(at + 5500) + " key F6\n";
  }
  script += "wait 6000\nkey End\nwait 3000\nsnap end\nwait 500\nend\n";
  write_file(dir / "run.script", script);

  HeadlessRun run = run_headless(dir,
                                 {"--seed", "11", "--script", dir / "run.script", "--snapshots",
                                  dir / "snaps", dir / "deck/*"},
                                 60);
  ASSERT_EQ(run.signal, 0);
  ASSERT_EQ(run.status, 0) << run.err;
  for (int slide = 0; slide <= 60; ++slide) {
    std::string cells = snapshot_cells(dir, "s" + std::to_string(slide));
    ASSERT_EQ(cells.size(), 4000u) << "snapshot " << slide;
    const int shown = slide % 60;
    EXPECT_EQ(char_at(cells, 80, 25), 0x80 + shown) << "snapshot " << slide;
    // The text has begun to scroll by then: the first or second row.
    EXPECT_NE(screen_string(cells).substr(0, 160).find("L000"), std::string::npos)
        << "snapshot " << slide;
  }
  std::string end = screen_string(snapshot_cells(dir, "end"));
  EXPECT_NE(end.find("L2000"), std::string::npos) << "the last stored line is not on the last page";
  EXPECT_EQ(end.find("L2001"), std::string::npos) << "a line past the 3999th was stored";
}

// What any screen of these runs may hold: the background's 0xB1, the text's
// letters and digits, blanks, the page label, and the help panel's and the
// notice's ASCII text, arrows and box-drawing frames. Anything else was written by
// mistake.
bool valid_character(std::uint8_t c) {
  return c == 0xB1 || c == 0 || (c >= 0x18 && c <= 0x19) || (c >= 0x20 && c <= 0x7E) ||
         (c >= 0xB3 && c <= 0xDF);
}

std::string first_invalid_cell(const std::string& cells) {
  if (cells.size() != 4000) return "snapshot of " + std::to_string(cells.size()) + " bytes";
  for (int cell = 0; cell < 2000; ++cell) {
    auto c = static_cast<std::uint8_t>(cells[2 * cell]);
    if (!valid_character(c)) return "cell " + std::to_string(cell) + " holds " + std::to_string(c);
  }
  return "";
}

// Every key that moves the window or pops something up, each followed by a
// snapshot.
std::string steering_script() {
  const char* keys[] = {"Down", "Up", "PgDn", "End", "PgUp", "Home", "F10", "+", "+",
                        "-",    "*",  "F1",   "x",   "F9",   "x",    "F9",  "F6"};
  std::string script = "at 2500 snap start\n";
  int n = 0;
  for (const char* key : keys) {
    script +=
        "wait 300\nkey " + std::string(key) + "\nwait 300\nsnap k" + std::to_string(n++) + "\n";
  }
  return script + "wait 6000\nsnap last\nend\n";
}

std::string header_with(int field, const std::string& value) {
  std::string fields[7] = {"5", "40", "10", "21", "31", "0", "0"};
  if (field < 0) {
    for (std::string& f : fields) f = value;
  } else {
    fields[field] = value;
  }
  std::string header = fields[0];
  for (int i = 1; i < 7; ++i) header += "," + fields[i];
  return header;
}

// Numbers at and past the 16-bit limits in each field, and in all fields at
// once: the text loads (values wrapped to 16 bits, the window brought into
// range) and every key shows a screen of sound cells.
TEST_F(Limits, HeaderNumbersAtTheSixteenBitLimitsLoadAndShowSoundScreens) {
  const char* values[] = {"32767",
                          "-32768",
                          "65535",
                          "32768",
                          "-1",
                          "0",
                          "99999999999999999999999999999999",
                          "-99999999999999999999999999"};
  write_file(dir / "A.DEB", background_bytes(0xB1, 0x1E));
  write_file(dir / "run.script", steering_script());
  std::string body;
  for (int line = 1; line <= 30; ++line)
    body += "\x1b[1;5;33mline " + std::to_string(line) + "\r\n";
  for (int field = -1; field < 7; ++field) {
    for (const char* value : values) {
      const std::string header = header_with(field, value);
      write_file(dir / "A.DET", header + "\r\n" + body);
      HeadlessRun run = run_headless(dir, {"--seed", "5", "--script", dir / "run.script",
                                           "--snapshots", dir / "snaps", dir / "A"});
      ASSERT_EQ(run.signal, 0) << header;
      ASSERT_EQ(run.status, 0) << header << ": " << run.err;
      std::string problem = first_invalid_cell(snapshot_cells(dir, "start"));
      for (int n = 0; n < 17 && problem.empty(); ++n) {
        problem = first_invalid_cell(snapshot_cells(dir, "k" + std::to_string(n)));
      }
      if (problem.empty()) problem = first_invalid_cell(snapshot_cells(dir, "last"));
      EXPECT_EQ(problem, "") << header;
      // Numbers that do not place the window leave the text where it was.
      if (field >= 4) {
        EXPECT_NE(screen_string(snapshot_cells(dir, "start")).find("line "), std::string::npos)
            << header;
      }
    }
  }
}

}  // namespace
}  // namespace korvel::test

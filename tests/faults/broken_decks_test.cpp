// Decks that go wrong: slide files broken when the show reaches them, files
// that are not regular files, folders that cannot be read, the largest deck.
// Each runs the built korvel-headless and reads back what it left.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/faults/fault_fixture.h"

namespace korvel::test {
namespace {

constexpr const char* good_text = "3,40,10,21,31,0,0\r\nfirst line\r\nsecond line\r\n";

void write_slide(const TempDir& dir, const std::string& name, std::uint8_t fill) {
  write_file(dir / (name + ".DEB"), background_bytes(fill, 0x1E));
  write_file(dir / (name + ".DET"), good_text);
}

// The show ended on its own, as after Esc: status 0, the blue banner's text,
// no error on the screen, no kill by the time limit; on stderr only the one
// line that names the slide file that stopped the show and why (none when
// the show ended for another reason).
void expect_quiet_end(const HeadlessRun& run, const std::string& what,
                      const std::string& failed_file = "", const std::string& reason = "") {
  EXPECT_EQ(run.signal, 0) << what << ": the run hung or crashed";
  EXPECT_EQ(run.status, 0) << what << ": " << run.err;
  EXPECT_NE(run.out.find("Thank you for using the program"), std::string::npos) << what;
  EXPECT_EQ(run.out.find("Error"), std::string::npos) << what;
  const std::string line =
      failed_file.empty() ? "" : "korvel-headless: " + failed_file + ": " + reason + "\n";
  EXPECT_EQ(run.err, line) << what;
}

class BrokenDeck : public testing::Test {
 protected:
  void SetUp() override {
    if (!headless_known()) GTEST_SKIP() << "the path of korvel-headless is not known to this build";
  }
  TempDir dir;
};

// Slide A is good and shown; F6 reaches B, which is broken in some way; C is
// good but must never show, because the show ends at B. The last snapshot is
// due after the end, so it is never taken. (A background deleted while the
// show runs is the e2e-style test's: a missing one is never collected.)
TEST_F(BrokenDeck, ASlideBrokenWhenReachedEndsTheShowQuietly) {
  struct Case {
    const char* what;
    const char* deb;  // "good", "cut" (to 4006 bytes) or the bytes themselves
    const char* det;
    const char* failed;  // the file named on stderr
    const char* reason;
  };
  const std::string good_deb = background_bytes('B', 0x2F);
  const char* bad_header =
      "its header is not seven numbers split by commas, with no blank before a comma";
  const Case cases[] = {
      {"background cut to 4006 bytes", "cut", good_text, "B.DEB",
       "only 4006 bytes; a background needs 4007 (7 header bytes, then 4000 of cells)"},
      {"background empty", "", good_text, "B.DEB",
       "only 0 bytes; a background needs 4007 (7 header bytes, then 4000 of cells)"},
      {"text missing", "good", nullptr, "B.DET", "no such file"},
      {"text empty", "good", "", "B.DET", bad_header},
      {"text cut inside its header", "good", "3,40,10,2", "B.DET", bad_header},
      {"text cut after a comma", "good", "3,40,10,21,31,0,", "B.DET", bad_header},
      {"blank before a comma", "good", "3,40 ,10,21,31,0,0\r\nline\r\n", "B.DET", bad_header},
  };
  write_file(dir / "run.script",
             "at 1500 snap on-a\nat 2000 key F6\nat 9000 snap never\nat 10000 key F6\nend\n");
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir / "deck");
    std::filesystem::remove_all(dir / "snaps");
    mkdir((dir / "deck").c_str(), 0755);
    write_slide(dir, "deck/A", 'A');
    write_slide(dir, "deck/C", 'C');
    std::filesystem::remove(dir / "deck/B.DET");
    std::string deb = c.deb;
    if (deb == "good") deb = good_deb;
    if (deb == "cut") deb = good_deb.substr(0, 4006);
    write_file(dir / "deck/B.DEB", deb);
    if (c.det != nullptr) write_file(dir / "deck/B.DET", c.det);
    HeadlessRun run = run_headless(dir, {"--seed", "3", "--script", dir / "run.script",
                                         "--snapshots", dir / "snaps", dir / "deck/*"});
    expect_quiet_end(run, c.what, dir / (std::string("deck/") + c.failed), c.reason);
    std::string on_a = snapshot_cells(dir, "on-a");
    ASSERT_EQ(on_a.size(), 4000u) << c.what;
    EXPECT_EQ(char_at(on_a, 1, 1), 'A') << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir / "snaps/never.cells")) << c.what << ": still running";
  }
}

// Only regular files are slides: a FIFO or a device named like a background
// is not collected, and a FIFO in place of a text file ends the show at once
// instead of waiting for a writer.
TEST_F(BrokenDeck, FifosAndDevicesAreNeverCollectedAndNeverBlock) {
  mkdir((dir / "deck").c_str(), 0755);
  write_slide(dir, "deck/A", 'A');
  ASSERT_EQ(mkfifo((dir / "deck/F.DEB").c_str(), 0644), 0);
  write_file(dir / "deck/F.DET", good_text);
  write_file(dir / "deck/G.DEB", background_bytes('G', 0x1E));
  ASSERT_EQ(mkfifo((dir / "deck/G.DET").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir / "deck/Z.DEB").c_str()), 0);
  write_file(dir / "deck/Z.DET", good_text);
  write_file(dir / "run.script",
             "at 1500 snap first\nat 2000 key F6\nat 9000 snap never\nat 10000 end\n");

  HeadlessRun run = run_headless(
      dir,
      {"--seed", "3", "--script", dir / "run.script", "--snapshots", dir / "snaps", dir / "deck/*"},
      10);
  expect_quiet_end(run, "FIFO text beside a good background", dir / "deck/G.DET",
                   "not a regular file");
  EXPECT_EQ(char_at(snapshot_cells(dir, "first"), 1, 1), 'A');
  EXPECT_FALSE(std::filesystem::exists(dir / "snaps/never.cells"));

  // Nothing but the FIFO and the device: no slide at all.
  run = run_headless(dir, {"--limit", "3000", dir / "deck/F", dir / "deck/Z.*"}, 10);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 4);
  EXPECT_NE(run.out.find("Error: No file(s) found"), std::string::npos) << run.out;
}

// A folder that cannot be listed matches nothing; a background that cannot
// be read is collected and ends the show when it is reached. Permission bits
// do not stop root, so under root the show runs as the user nobody.
TEST_F(BrokenDeck, UnreadableFoldersMatchNothingAndUnreadableFilesEndTheShow) {
  const std::string missing = korvel::test::unprivileged_run_missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  mkdir((dir / "closed").c_str(), 0755);
  write_slide(dir, "closed/A", 'A');
  mkdir((dir / "open").c_str(), 0755);
  write_slide(dir, "open/A", 'A');
  write_slide(dir, "open/B", 'B');
  const mode_t closed_modes[] = {0000, 0300};  // no rights; search without listing
  for (mode_t mode : closed_modes) {
    ASSERT_EQ(chmod((dir / "closed").c_str(), mode), 0);
    HeadlessRun run =
        korvel::test::run_headless_unprivileged(dir, {"--limit", "3000", dir / "closed/*"}, 10);
    EXPECT_EQ(run.status, 4) << "mode " << mode << ": " << run.err;
    EXPECT_NE(run.out.find("Error: No file(s) found"), std::string::npos) << "mode " << mode;
  }
  ASSERT_EQ(chmod((dir / "open/B.DEB").c_str(), 0), 0);
  write_file(dir / "run.script", "at 1500 snap first\nat 2000 key F6\nat 9000 snap never\n");
  HeadlessRun run = korvel::test::run_headless_unprivileged(
      dir, {"--script", dir / "run.script", "--limit", "10000", "--snapshots", dir / "snaps",
            dir / "open/*"});
  expect_quiet_end(run, "unreadable background", dir / "open/B.DEB", "Permission denied");
  EXPECT_EQ(char_at(snapshot_cells(dir, "first"), 1, 1), 'A');
  EXPECT_FALSE(std::filesystem::exists(dir / "snaps/never.cells"));
}

// An interpreter that cannot be started: its message stands on the screen
// until the transition paints the slide over it, and the show goes on.
TEST_F(BrokenDeck, AnInterpreterThatCannotStartLeavesItsMessageThenTheSlide) {
  write_slide(dir, "A", 'A');
  write_file(dir / "run.script",
             "at 1500 key F9\nat 2000 key F2\nat 2001 snap failed\nat 8000 snap back\n"
             "at 9000 end\n");
  const char* saved = std::getenv("COMSPEC");
  std::string saved_value = saved != nullptr ? saved : "";
  setenv("COMSPEC", (dir / "no-such-interpreter").c_str(), 1);
  HeadlessRun run = run_headless(dir, {"--seed", "3", "--script", dir / "run.script", "--snapshots",
                                       dir / "snaps", dir / "A"});
  if (saved != nullptr) {
    setenv("COMSPEC", saved_value.c_str(), 1);
  } else {
    unsetenv("COMSPEC");
  }
  expect_quiet_end(run, "interpreter missing");
  EXPECT_NE(screen_string(snapshot_cells(dir, "failed")).find("unsucess"), std::string::npos);
  std::string back = screen_string(snapshot_cells(dir, "back"));
  EXPECT_EQ(back.find("unsucess"), std::string::npos);
  EXPECT_EQ(back.substr(0, 80), std::string(80, 'A'));
  EXPECT_EQ(back.substr(9 * 80 + 20, 10), "first line");
}

}  // namespace
}  // namespace korvel::test

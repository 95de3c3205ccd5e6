// korvel-headless against what comes from outside: scripts of any size,
// messages built from hostile bytes, and a snapshot folder with a planted
// link.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/faults/fault_fixture.h"

namespace korvel::test {
namespace {

class OutsideInput : public testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once, so no deck is written and the test body does not run.
    if (!headless_known()) GTEST_SKIP() << "the path of korvel-headless is not known to this build";
    write_file(dir / "one.DEB", background_bytes('A', 0x1E));
    write_file(dir / "one.DET", "10,40,5,5,31,0,0\r\nline\r\n\r\n");
  }
  TempDir dir;
};

bool has_control(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Plain char may be signed: 0x9B would then be negative and count as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\n') || byte == 0x7F;
  });
}

TEST_F(OutsideInput, AnEndlessScriptIsRefusedWithItsLimit) {
  // /dev/zero has no end, so a program that tried to read it all would be killed after 20 seconds
  // and give status -1 instead of 2.
  HeadlessRun run = run_headless(dir, {"--script", "/dev/zero", dir / "one"}, 20);
  EXPECT_EQ(run.status, 2) << "signal " << run.signal;
  EXPECT_NE(run.err.find("/dev/zero: a script may hold at most 16777216 bytes"), std::string::npos)
      << run.err;
}

// The same name again and again: the files are rewritten, and memory holds
// one snapshot, not twenty thousand (80 MB when each was kept).
TEST_F(OutsideInput, SnapshotsAreWrittenAsTakenAndMemoryStaysFlat) {
  std::string script;
  for (int i = 0; i < 20000; ++i) script += "at " + std::to_string(10 + i) + " snap same\n";
  script += "end\n";
  write_file(dir / "many.script", script);
  HeadlessRun run = run_headless(
      dir, {"--script", dir / "many.script", "--snapshots", dir / "snaps", dir / "one"}, 240);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read_file(dir / "snaps/same.cells").size(), 4000u);
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer's own memory would hide the program's
  rusage usage{};
  // RUSAGE_CHILDREN covers children already waited for, which run_headless has done; ru_maxrss is
  // the peak of the largest one, in kilobytes on Linux, so 40 * 1024 is 40 MB.
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 40 * 1024) << "kilobytes at the peak";
#endif
}

TEST_F(OutsideInput, ControlBytesInMessagesAreShownAsTextAndLongValuesCut) {
  // The literal is split because a hex escape takes every hex digit after it: \x9b31 would be read
  // as one number.
  const std::string hostile =
      "\x1b]0;PWNED\a\x1b[2J\x9b"
      "31m";
  // About 1 MiB stays under the 16 MiB script limit, so the refusal comes from the word itself.
  write_file(dir / "word.script", "at 10 " + hostile + std::string(1 << 20, 'w') + "\nend\n");
  struct Case {
    std::vector<std::string> args;
    const char* shown;  // how the hostile part reads in the message
  };
  // ESC is expected as \e and BEL as \x07. Only the first case expects the whole hostile part; the
  // others look for its start.
  const Case cases[] = {
      {{"--seed", hostile}, "\\e]0;PWNED\\x07\\e[2J\\x9B31m"},
      {{"--limit=" + hostile}, "\\e]0;PWNED"},
      {{"--" + hostile}, "\\e]0;PWNED"},
      {{"--script", dir / "word.script", dir / "one"}, "\\e]0;PWNED\\x07"},
      {{"--limit", "100", hostile + std::string(5000, 'p')}, "\\e]0;PWNED"},
  };
  for (const Case& c : cases) {
    HeadlessRun run = run_headless(dir, c.args);
    EXPECT_EQ(run.status, 2) << c.shown;
    EXPECT_FALSE(has_control(run.err)) << run.err;
    EXPECT_NE(run.err.find(c.shown), std::string::npos) << run.err;
    // Neither the 5000 p's nor the million w's could fit in this.
    EXPECT_LT(run.err.size(), 1000u) << c.shown;
  }
}

TEST_F(OutsideInput, ASnapshotIsNeverWrittenThroughAPlantedLink) {
  write_file(dir / "precious", "keep me");
  ASSERT_EQ(mkdir((dir / "planted").c_str(), 0700), 0);
  // A relative link target is resolved from the link's own folder, so this one names dir/precious.
  ASSERT_EQ(symlink("../precious", (dir / "planted/ok.txt").c_str()), 0);
  write_file(dir / "snap.script", "at 100 snap ok\nend\n");
  HeadlessRun run = run_headless(
      dir, {"--script", dir / "snap.script", "--snapshots", dir / "planted", dir / "one"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("ok.txt: is a symbolic link"), std::string::npos) << run.err;
  EXPECT_EQ(read_file(dir / "precious"), "keep me");
}

}  // namespace
}  // namespace korvel::test

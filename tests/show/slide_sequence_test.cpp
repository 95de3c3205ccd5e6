/*
 * Runs whole slide shows on a virtual clock and checks which slide is up at given times. A test
 * writes its slides to a temporary directory and schedules keys and snapshots; run_show then plays
 * it all through, so these must be in place before that call. Each slide's background is filled
 * with a letter of its own, which makes one cell outside the text window enough to recognise it.
 * Bounds on the elapsed virtual time tell a show that ended when it should from one cut off by the
 * safety stop.
 */
#include "show/slide_sequence.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/pc_state.h"
#include "platform/virtual/virtual_host.h"
#include "programs/headless/snapshots.h"
#include "tests/show/show_fixture.h"
#include "viewer/viewer_state.h"

namespace korvel::test {
namespace {

constexpr std::int64_t second = 1000000;
// Far beyond every test, so a show that fails to end cannot hang the run.
constexpr std::int64_t safety_stop = 60 * second;

class SlideSequence : public testing::Test {
 protected:
  void SetUp() override {
    korvel::test::reset_machine();
    virtual_stop_at(safety_stop, 99);
    // No slide here uses '?', so finding it after a show means nothing was drawn over that cell.
    std::memset(pc_state().screen.cells.data(), '?', screen_bytes);
  }

  ShowList list_of(const std::vector<std::string>& names) {
    ShowList list;
    for (const std::string& name : names) list.entries[list.count++] = dir / (name + ".DEB");
    return list;
  }

  // The character of the bottom-right cell, outside the text window.
  std::uint8_t corner_of(const std::string& snapshot_name) {
    for (const VirtualSnapshot& s : virtual_snapshots()) {
      if (s.name == snapshot_name) return cell_at(s.screen.cells.data(), 80, 25).character;
    }
    // ADD_FAILURE does not leave the function, so a value is still needed; 0 matches none of the
    // expected letters.
    ADD_FAILURE() << "no snapshot " << snapshot_name;
    return 0;
  }

  TempDir dir;
};

TEST(NextSlideIndex, WrapsAtBothEnds) {
  struct Case {
    int current;
    KeyCode result;
    int count;
    int expected;
  };
  // With three slides, previous from 0 gives 2 and next from 2 gives 0. A show of one stays at 0
  // either way, and a key that is neither, such as escape, keeps the index.
  const Case cases[] = {
      {0, key_previous_slide, 3, 2}, {2, key_next_slide, 3, 0}, {1, key_previous_slide, 3, 0},
      {1, key_next_slide, 3, 2},     {0, key_next_slide, 1, 0}, {0, key_previous_slide, 1, 0},
      {1, key_escape, 3, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(next_slide_index(c.current, c.result, c.count), c.expected)
        << c.current << " " << c.result << " " << c.count;
  }
}

TEST_F(SlideSequence, AOneSlideShowComesBackAfterF5AndF6) {
  write_slide(dir, "only", 'A');
  virtual_key_at(2 * second, key_next_slide);
  virtual_key_at(4 * second, key_previous_slide);
  virtual_key_at(6 * second, key_escape);
  // Falls after both slide keys and before escape, so the slide has to be up again by then.
  virtual_snapshot_at(5 * second, "again");
  run_show(list_of({"only"}));
  EXPECT_EQ(corner_of("again"), 'A');
  EXPECT_GE(virtual_elapsed_us(), 6 * second);
  EXPECT_LT(virtual_elapsed_us(), 7 * second);
}

TEST_F(SlideSequence, PreviousOfTheFirstIsTheLastAndNextOfTheLastTheFirst) {
  write_slide(dir, "a", 'A');
  write_slide(dir, "b", 'B');
  write_slide(dir, "c", 'C');
  virtual_snapshot_at(1500000, "first");
  virtual_key_at(2 * second, key_previous_slide);
  virtual_snapshot_at(4 * second, "after-f5");
  virtual_key_at(5 * second, key_next_slide);
  virtual_snapshot_at(7 * second, "after-f6");
  virtual_key_at(8 * second, key_escape);
  run_show(list_of({"a", "b", "c"}));
  EXPECT_EQ(corner_of("first"), 'A');
  EXPECT_EQ(corner_of("after-f5"), 'C');
  EXPECT_EQ(corner_of("after-f6"), 'A');
  EXPECT_LT(virtual_elapsed_us(), 9 * second);
}

TEST_F(SlideSequence, AMissingTextEndsTheShowBeforeItsBackgroundShows) {
  write_slide(dir, "a", 'A');
  // Slide b gets a background but no .DET, so its text cannot load.
  korvel::test::write_background(dir / "b.DEB", 'B');
  write_slide(dir, "c", 'C');
  virtual_key_at(2 * second, key_next_slide);
  // No escape is scheduled: the show has to end by itself soon after the key at 2 s, or it would
  // run on to the safety stop.
  run_show(list_of({"a", "b", "c"}));
  EXPECT_EQ(cell_at(pc_state().screen.cells.data(), 80, 25).character, 'A');
  EXPECT_LT(virtual_elapsed_us(), 3 * second);
}

TEST_F(SlideSequence, AFirstSlideThatCannotLoadLeavesTheScreenAlone) {
  korvel::test::write_background(dir / "a.DEB", 'A');
  korvel::test::write_file(dir / "a.DET", "1,80,1,1\n");  // a header of four numbers
  write_slide(dir, "b", 'B');
  run_show(list_of({"a", "b"}));
  EXPECT_EQ(cell_at(pc_state().screen.cells.data(), 80, 25).character, '?');
  EXPECT_LT(virtual_elapsed_us(), second);
}

TEST_F(SlideSequence, EachSlideSetsTheBlinkModeItsTextAsksFor) {
  write_slide(dir, "bright", 'A', 1);
  write_slide(dir, "blinking", 'B', 0);
  // The first F6 goes from bright to blinking, the second wraps round to bright.
  const std::int64_t f6_at[] = {2 * second, 5 * second};
  for (std::int64_t at : f6_at) virtual_key_at(at, key_next_slide);
  virtual_snapshot_at(1500000, "bright");
  virtual_snapshot_at(4 * second, "blinking");
  virtual_snapshot_at(7 * second, "bright-again");
  virtual_key_at(8 * second, key_escape);
  run_show(list_of({"bright", "blinking"}));
  // The two values are opposites: a bright-background field of 1 expects blink mode 0, and a field
  // of 0 expects 1.
  const std::pair<const char*, int> expected[] = {
      {"bright", 0}, {"blinking", 1}, {"bright-again", 0}};
  // An assertion, because the loop below indexes three snapshots.
  ASSERT_EQ(virtual_snapshots().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(virtual_snapshots()[i].name, expected[i].first);
    EXPECT_EQ(virtual_snapshots()[i].screen.blink_mode, expected[i].second) << expected[i].first;
  }
  EXPECT_EQ(viewer_state.blink_flag, 0);
}

}  // namespace
}  // namespace korvel::test

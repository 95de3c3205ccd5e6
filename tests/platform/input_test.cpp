// Keyboard, mouse driver and clocks on the virtual host.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/host.h"
#include "platform/key_codes.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/virtual/virtual_host.h"
#include "programs/headless/snapshots.h"
#include "show/program_state.h"

namespace korvel::test {
namespace {

// Drives the keyboard, mouse, clock and snapshot calls on a virtual machine. A test schedules
// events at a virtual microsecond, moves the clock with a delay, a key poll or a key read, and
// checks what has arrived by then. This state is global, so everything but the plain table for
// idle_wait_us begins with reset_program_state, and tests that need a certain time of day then set
// it with virtual_reset. The last groups check how long key_waiting may sleep when the caller has
// said what is due next, and that a stop does not lose a snapshot due at the same moment.
constexpr std::int64_t us_per_day = 86'400'000'000;
constexpr std::int64_t ms = 1000;

class Input : public ::testing::Test {
 protected:
  void SetUp() override { reset_program_state(); }
};

// The first microsecond of the given tick of the day.
std::int64_t tick_start_us(std::int64_t tick) {
  // Rounds up to the first whole microsecond at which the tick has begun. Tick 1 begins a little
  // after 54925 us, so the result is 54926, and 54925 still reads as tick 0.
  return (tick * us_per_day + ticks_per_day - 1) / ticks_per_day;
}

TEST_F(Input, TicksFollowTheTimeOfDay) {
  const struct {
    std::int64_t time_of_day_us;
    TickCount ticks;
  } cases[] = {
      {0, 0},
      {tick_start_us(1) - 1, 0},
      {tick_start_us(1), 1},
      {12LL * 3600 * 1'000'000, 786520},
      {us_per_day - 1, 1573039},
  };
  // The table looks at both sides of a tick's first microsecond, at noon, which is half of the
  // 1573040 ticks, and at the last microsecond of the day, still one tick short of the full count.
  for (const auto& c : cases) {
    virtual_reset(c.time_of_day_us);
    EXPECT_EQ(read_ticks(), c.ticks) << c.time_of_day_us;
  }
}

TEST_F(Input, TicksReturnToZeroAtMidnight) {
  // The last tick lasts about 55 ms, so 10 ms before midnight is already inside it: nine more
  // change nothing and the tenth lands exactly on midnight.
  virtual_reset(us_per_day - 10 * ms);
  EXPECT_EQ(read_ticks(), ticks_per_day - 1);
  delay_ms(9);
  EXPECT_EQ(read_ticks(), ticks_per_day - 1);
  delay_ms(1);
  EXPECT_EQ(read_ticks(), 0u);
  EXPECT_EQ(host_time_of_day_us(), 0);
  EXPECT_EQ(time_of_day_seconds(), 0u);
}

TEST_F(Input, DelayMovesTheVirtualClockExactly) {
  delay_ms(0);
  EXPECT_EQ(virtual_elapsed_us(), 0);
  delay_ms(1);
  delay_ms(250);
  // The largest unsigned 16-bit value; read as a signed one it would be -1.
  delay_ms(65535);
  EXPECT_EQ(virtual_elapsed_us(), (1 + 250 + 65535) * ms);
}

TEST_F(Input, DelayReturnsAtOnceWhenAStopIsRequested) {
  virtual_stop_at(5 * ms, 130);
  // The stop falls due in the middle of this delay, which still runs to its end at 10 ms. The next
  // delay finds the stop pending and leaves the clock alone.
  delay_ms(10);
  EXPECT_EQ(virtual_elapsed_us(), 10 * ms);
  EXPECT_EQ(stop_requested(), 130);
  delay_ms(10);
  EXPECT_EQ(virtual_elapsed_us(), 10 * ms);
}

TEST_F(Input, AStopForStatusZeroIsStillAStop) {
  EXPECT_EQ(stop_requested(), 0);
  virtual_stop_at(0, 0);
  // Zero from stop_requested() means no stop, so a stop with exit status 0 has to come back as
  // something else, from which stop_exit_status recovers the 0.
  EXPECT_NE(stop_requested(), 0);
  EXPECT_EQ(stop_exit_status(stop_requested()), 0);
}

TEST_F(Input, TheEarliestStopWins) {
  // Scheduled out of order, so that neither the first nor the last call can win by its position.
  virtual_stop_at(20 * ms, 3);
  virtual_stop_at(10 * ms, 4);
  virtual_stop_at(30 * ms, 5);
  delay_ms(15);
  EXPECT_EQ(stop_requested(), 4);
}

TEST_F(Input, ExtendedKeysReadAsZeroThenTheirScanCode) {
  virtual_key_at(0, keys::f1);
  virtual_key_at(0, 'a');
  virtual_key_at(0, keys::f12);
  EXPECT_NE(key_waiting(), 0);
  // An extended key is two bytes in the queue, so three keys take five reads.
  const std::uint8_t expected[] = {0, keys::scan_code(keys::f1), 'a', 0,
                                   keys::scan_code(keys::f12)};
  for (std::uint8_t byte : expected) EXPECT_EQ(read_key(), byte);
  EXPECT_EQ(pc_state().keyboard.count, 0);
}

TEST_F(Input, AFullQueueDropsAnExtendedKeyWhole) {
  // Leaves one free slot. The arrow key needs two and is refused whole, because a lone zero would
  // make the next byte read as a scan code. The y needs one and fits, and the z then finds the
  // queue full.
  for (int i = 0; i < keyboard_queue_size - 1; ++i) keyboard_push('x');
  keyboard_push_key(keys::up);
  EXPECT_EQ(pc_state().keyboard.count, keyboard_queue_size - 1);
  keyboard_push_key('y');
  EXPECT_EQ(pc_state().keyboard.count, keyboard_queue_size);
  keyboard_push('z');
  for (int i = 0; i < keyboard_queue_size - 1; ++i) ASSERT_EQ(read_key(), 'x');
  EXPECT_EQ(read_key(), 'y');
  EXPECT_EQ(pc_state().keyboard.count, 0);
}

TEST_F(Input, KeyWaitingWithNothingTypedWaitsOnePollStepAtMost) {
  // An empty poll costs virtual time, so a program that polls in a loop moves its own clock
  // forward.
  EXPECT_EQ(key_waiting(), 0);
  EXPECT_EQ(virtual_elapsed_us(), virtual_poll_step_us);
}

TEST_F(Input, KeyWaitingNeverWaitsPastTheNextTick) {
  // Half a poll step before a tick begins.
  virtual_reset(tick_start_us(1000) - virtual_poll_step_us / 2);
  // A full poll step would end half a step into tick 1000; the wait is cut short so that the poll
  // returns on the tick's first microsecond.
  EXPECT_EQ(key_waiting(), 0);
  EXPECT_EQ(read_ticks(), 1000u);
  EXPECT_EQ(host_time_of_day_us(), tick_start_us(1000));
}

TEST_F(Input, AKeyArrivesWhenItsTimeHasCome) {
  virtual_key_at(5 * ms, 'k');
  int polls = 0;
  while (key_waiting() == 0) ++polls;
  // Four polls end before the key is due. The fifth brings the clock to 5 ms and reports the key,
  // so the loop ends without counting it.
  EXPECT_EQ(polls, 4);
  EXPECT_EQ(virtual_elapsed_us(), 5 * ms);
  EXPECT_EQ(read_key(), 'k');
}

TEST_F(Input, KeysTypedDuringADelayWaitInTheQueue) {
  virtual_key_at(3 * ms, 'a');
  delay_ms(10);
  // The delay passes the key's time without filling the queue. key_waiting collects the key, and
  // as it is already due, that poll takes no time.
  EXPECT_EQ(pc_state().keyboard.count, 0);
  EXPECT_NE(key_waiting(), 0);
  EXPECT_EQ(virtual_elapsed_us(), 10 * ms);
  EXPECT_EQ(read_key(), 'a');
}

TEST_F(Input, ReadKeyWaitsForTheKey) {
  virtual_key_at(200 * ms, 'w');
  EXPECT_EQ(read_key(), 'w');
  EXPECT_EQ(virtual_elapsed_us(), 200 * ms);
}

TEST_F(Input, ReadKeyGivesZeroOnceAStopLeavesNothingToRead) {
  virtual_stop_at(50 * ms, 143);
  // Zero is also the first byte of an extended key, so a caller has to ask stop_requested() to
  // tell the two apart.
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(virtual_elapsed_us(), 50 * ms);
}

TEST_F(Input, MouseCountersAreResetByReading) {
  virtual_mouse_motion_at(0, 5, -3);
  virtual_mouse_motion_at(0, 2, 10);
  virtual_mouse_press_at(0, 0);
  virtual_mouse_press_at(0, 0);
  virtual_mouse_press_at(0, 2);
  // Movements add up until they are read: 5 + 2 across and -3 + 10 down, 7 each.
  const MouseMotion motion = mouse_read_motion();
  EXPECT_EQ(motion.horizontal, 7);
  EXPECT_EQ(motion.vertical, 7);
  const MouseMotion again = mouse_read_motion();
  EXPECT_EQ(again.horizontal, 0);
  EXPECT_EQ(again.vertical, 0);
  // Each button has its own count, and reading one leaves the others: the press of button 2 is
  // still there after button 0 was read twice. A button number with no presses behind it, such as
  // 7, gives 0.
  EXPECT_EQ(mouse_button_presses(0), 2);
  EXPECT_EQ(mouse_button_presses(0), 0);
  EXPECT_EQ(mouse_button_presses(1), 0);
  EXPECT_EQ(mouse_button_presses(2), 1);
  EXPECT_EQ(mouse_button_presses(7), 0);
}

TEST_F(Input, MouseMotionIsClampedToSixteenBits) {
  // Cut to 16 bits without the clamp, 40000 would become -25536, a movement the opposite way.
  mouse_add_motion(40000, -40000);
  const MouseMotion motion = mouse_read_motion();
  EXPECT_EQ(motion.horizontal, 32767);
  EXPECT_EQ(motion.vertical, -32768);
}

TEST_F(Input, MouseResetReportsTheDriverAndClearsTheCounters) {
  mouse_add_motion(3, 3);
  mouse_add_press(1);
  EXPECT_EQ(mouse_reset(), 0xFFFF);
  EXPECT_EQ(mouse_read_motion().horizontal, 0);
  EXPECT_EQ(mouse_button_presses(1), 0);
  // The reset answers 0 when there is no mouse driver. This setting belongs to the virtual host,
  // and virtual_reset() brings the mouse back.
  virtual_set_mouse(false);
  EXPECT_EQ(mouse_reset(), 0);
  virtual_reset();
  EXPECT_EQ(mouse_reset(), 0xFFFF);
}

TEST_F(Input, SnapshotsRecordTheScreenShownAtTheirTime) {
  virtual_snapshot_at(0, "start");
  virtual_snapshot_at(5 * ms, "inside");
  virtual_snapshot_at(10 * ms, "boundary");
  virtual_snapshot_at(11 * ms, "later");
  screen_memory()[0] = 'A';
  // A delay shows the screen as it stands at the call. The moment at which it ends belongs to the
  // next wait, so the snapshot at exactly 10 ms sees B.
  delay_ms(10);  // shows A from 0 to 10 ms
  screen_memory()[0] = 'B';
  delay_ms(10);  // shows B from 10 ms on
  const auto& shots = virtual_snapshots();
  ASSERT_EQ(shots.size(), 4u);
  const char seen[] = {'A', 'A', 'B', 'B'};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shots[i].screen.cells[0], seen[i]) << shots[i].name;
  EXPECT_EQ(shots[2].name, "boundary");
  EXPECT_EQ(shots[2].at_us, 10 * ms);
}

TEST_F(Input, SnapshotsKeepTheBlinkMode) {
  // The mode has to travel with the cells, since bit 7 of an attribute means either blinking or a
  // bright background depending on it.
  set_blink_mode(0);
  virtual_snapshot_at(0, "bright");
  key_waiting();
  ASSERT_EQ(virtual_snapshots().size(), 1u);
  EXPECT_EQ(virtual_snapshots()[0].screen.blink_mode, 0);
}

}  // namespace
}  // namespace korvel::test

namespace korvel::test {
namespace {

// The wait key_waiting may take when told when something is next due. A tick
// lasts 54925.4 us; the tick clock reads t from ceil(t * 86400e6 / 1573040) us.
TEST(IdleWait, WaitsUntilTheDueTickAndNoLongerThanTheDay) {
  // Because this is rounded down, n real ticks last up to n us longer than n * tick_us; the upper
  // bounds below allow for that, with 1 us for one tick and 40 for forty.
  const std::int64_t tick_us = 86'400'000'000 / 1573040;  // 54925, rounded down
  struct Case {
    const char* what;
    std::int64_t time_of_day_us;
    std::int64_t tick;
    std::int64_t min_us, max_us;
  };
  const std::int64_t noon = 43'200'000'000;  // tick 786520 begins here exactly
  // A tick already reached or past gives the wait to the next tick, not zero. At 86,399 s just one
  // second of the day is left, which caps the wait. In the last row tick 1573000 is nearly a whole
  // day ahead, so it is treated as past, leaving the first tick's 54926 us less the 1000 gone.
  const Case cases[] = {
      {"the next tick itself", noon, 786521, tick_us, tick_us + 1},
      {"forty ticks on", noon, 786560, 40 * tick_us, 40 * tick_us + 40},
      {"a tick already reached", noon + 10, 786520, tick_us - 10, tick_us - 9},
      {"a tick in the past", noon, 5, tick_us, tick_us + 1},
      {"until input: to midnight", noon, idle_for_input, noon, noon},
      {"beyond midnight is cut at midnight", 86'399'000'000, 1573040 + 30, 1'000'000, 1'000'000},
      // A reading from before midnight seen after it must not hold the
      // machine for a day.
      {"a stale reading after midnight", 1000, 1573000, tick_us - 1000, tick_us - 999},
  };
  for (const Case& c : cases) {
    const std::int64_t wait = idle_wait_us(c.time_of_day_us, c.tick);
    EXPECT_GE(wait, c.min_us) << c.what;
    EXPECT_LE(wait, c.max_us) << c.what;
  }
}

}  // namespace
}  // namespace korvel::test

namespace korvel::test {
namespace {

// What the caller said is due holds for the next key_waiting() only; after
// it, a poll may wait no longer than the next tick again.
TEST(IdleWait, TheCallersWordHoldsForOneKeyWaiting) {
  reset_program_state();
  virtual_reset(43'200'000'000);  // tick 786520 begins here exactly
  const std::int64_t tick_us = 86'400'000'000 / 1573040;
  idle_until_tick(786520 + 40);
  EXPECT_EQ(key_waiting(), 0);
  // This is the longest wait key_waiting allowed the host, not the time that went by; the virtual
  // clock moves on by far less.
  EXPECT_GE(virtual_last_wait_offered_us(), 39 * tick_us);
  EXPECT_LE(virtual_last_wait_offered_us(), 40 * tick_us + 40);
  EXPECT_EQ(key_waiting(), 0);
  EXPECT_LE(virtual_last_wait_offered_us(), tick_us + 1);
  idle_until_input();
  EXPECT_EQ(key_waiting(), 0);
  // Midnight is 43,200 s after noon, less what the two earlier polls have already moved the clock.
  EXPECT_GE(virtual_last_wait_offered_us(), 43'200'000'000 - 2 * virtual_poll_step_us - 1);
  EXPECT_EQ(key_waiting(), 0);
  EXPECT_LE(virtual_last_wait_offered_us(), tick_us + 1);
}

}  // namespace
}  // namespace korvel::test

namespace korvel::test {
namespace {

// The run ends at the stop, so no later wait can take a snapshot due then.
TEST(VirtualStop, ASnapshotDueAtTheStopIsTaken) {
  reset_program_state();
  screen_memory()[0] = 'S';
  virtual_snapshot_at(5000, "at-stop");
  virtual_stop_at(5000, 0x100);
  // The caller's word lasts for one poll, so it is given again in each round. The loop ends after
  // the wait that reaches 5000 us, and that same wait has to take the snapshot.
  while (stop_requested() == 0) {
    idle_until_input();
    key_waiting();
  }
  ASSERT_EQ(virtual_snapshots().size(), 1u);
  EXPECT_EQ(virtual_snapshots()[0].name, "at-stop");
  EXPECT_EQ(virtual_snapshots()[0].screen.cells[0], 'S');
}

}  // namespace
}  // namespace korvel::test

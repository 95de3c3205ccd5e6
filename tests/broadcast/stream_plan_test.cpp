#include "broadcast/stream_plan.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

StreamScreen slide(int number, std::uint8_t fill) {
  StreamScreen s;
  for (int i = 0; i < screen_bytes; ++i) s.screen.cells[i] = fill;
  s.mark = {number, 9, 0, 10, 10, "SLIDE" + std::to_string(number) + ".DEB"};
  return s;
}

struct Sent {
  bool sent = false;
  StreamKind kind = StreamKind::key;
  std::int64_t wake = 0;
};

// One look by the publisher at time t, the post arriving or not.
Sent look(StreamPlan& plan, const StreamScreen& latest, std::int64_t t, bool arrives = true) {
  PlannedMessage message;
  Sent out;
  out.sent = plan_message(plan, latest, t, message, &out.wake);
  if (out.sent) {
    out.kind = message.kind;
    message_done(plan, message, latest, arrives, t);
  }
  return out;
}

TEST(StreamPlan, KeyframesAtTheStartAtSlideChangesAndEveryFewSeconds) {
  StreamPlan plan;
  plan.rate = 10;
  StreamScreen one = slide(1, 0x11);
  Sent s = look(plan, one, 0);
  EXPECT_TRUE(s.sent && s.kind == StreamKind::key);
  // Nothing new: nothing sent until the keyframe is due again.
  s = look(plan, one, 200'000);
  EXPECT_FALSE(s.sent);
  EXPECT_EQ(s.wake, broadcast_key_every_us);
  // A small change: a delta.
  one.screen.cells[100] = 'x';
  s = look(plan, one, 300'000);
  EXPECT_TRUE(s.sent && s.kind == StreamKind::delta);
  EXPECT_EQ(plan.seq, 2u);
  // The same screen after the interval: a keyframe again.
  s = look(plan, one, broadcast_key_every_us);
  EXPECT_TRUE(s.sent && s.kind == StreamKind::key);
  // The next slide, though it changes little: a keyframe.
  StreamScreen two = one;
  two.mark = slide(2, 0).mark;
  s = look(plan, two, broadcast_key_every_us + 400'000);
  EXPECT_TRUE(s.sent && s.kind == StreamKind::key);
}

TEST(StreamPlan, AtMostRateMessagesASecondTheNewestScreenWins) {
  StreamPlan plan;
  plan.rate = 4;
  StreamScreen s = slide(1, 0x20);
  int sent = 0;
  // A screen that changes every millisecond for a second: 4 messages at
  // most, each 250 ms after the one before.
  std::int64_t last = -1;
  StreamScreen at_last_send;
  for (std::int64_t t = 0; t < 1'000'000; t += 1000) {
    s.screen.cells[2 * (t / 1000 % 2000)] ^= 1;
    const Sent look_now = look(plan, s, t);
    if (look_now.sent) {
      if (last >= 0) {
        EXPECT_GE(t - last, 250'000);
      }
      last = t;
      at_last_send = s;
      ++sent;
    } else {
      EXPECT_GT(look_now.wake, t);
    }
  }
  EXPECT_EQ(sent, 4);
  // What went last is the screen of that moment, not an older one.
  EXPECT_EQ(plan.sent, at_last_send);
}

TEST(StreamPlan, AfterALostMessageItWaitsThenResumesWithAKeyframe) {
  StreamPlan plan;
  StreamScreen s = slide(1, 0x30);
  ASSERT_TRUE(look(plan, s, 0).sent);
  s.screen.cells[0] = 'a';
  Sent lost = look(plan, s, 200'000, false);
  ASSERT_TRUE(lost.sent);
  EXPECT_EQ(lost.kind, StreamKind::delta);
  EXPECT_EQ(plan.seq, 1u) << "a lost message takes no number";
  Sent early = look(plan, s, 300'000);
  EXPECT_FALSE(early.sent);
  EXPECT_EQ(early.wake, 200'000 + broadcast_retry_us);
  // Lost again: twice the wait, then four times, never more than the longest.
  std::int64_t t = 200'000 + broadcast_retry_us;
  std::int64_t wait = broadcast_retry_us;
  for (int lost_again = 0; lost_again < 5; ++lost_again) {
    Sent retry = look(plan, s, t, false);
    ASSERT_TRUE(retry.sent);
    EXPECT_EQ(retry.kind, StreamKind::key);
    wait = std::min(2 * wait, broadcast_retry_longest_us);
    EXPECT_FALSE(look(plan, s, t + wait - 1).sent);
    t += wait;
  }
  Sent again = look(plan, s, t);
  EXPECT_TRUE(again.sent);
  EXPECT_EQ(again.kind, StreamKind::key);
  EXPECT_EQ(plan.seq, 2u);
  // Delivered: the next loss waits the first wait again.
  s.screen.cells[1] ^= 1;
  const std::int64_t later = t + broadcast_key_every_us / 2;
  ASSERT_TRUE(look(plan, s, later, false).sent);
  EXPECT_EQ(look(plan, s, later + broadcast_retry_us - 1).wake, later + broadcast_retry_us);
}

TEST(StreamPlan, ADeltaNoSmallerThanTheScreenGoesAsAKeyframe) {
  StreamPlan plan;
  StreamScreen s = slide(1, 0x00);
  ASSERT_TRUE(look(plan, s, 0).sent);
  // Every cell changes to bytes that do not compress: the delta is the
  // keyframe's one run, and the keyframe also trims what the server keeps.
  std::uint32_t x = 1;
  for (std::uint8_t& b : s.screen.cells) {
    x = x * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(x >> 16);
  }
  Sent changed = look(plan, s, 500'000);
  EXPECT_TRUE(changed.sent);
  EXPECT_EQ(changed.kind, StreamKind::key);
}

TEST(StreamPlan, ASlideChangeStaysWithinItsBudgetAndEndsWithAKeyframe) {
  StreamPlan plan;
  plan.rate = 60;
  StreamScreen s = slide(1, 0x41);
  ASSERT_TRUE(look(plan, s, 0).sent);
  // A transition to slide 2 that changes a third of the screen each frame,
  // to cells of a few kinds: far more than the budget if all went.
  s.mark = slide(2, 0).mark;
  s.mark.page_lines = 0;  // the text has not drawn yet
  std::uint32_t x = 7;
  std::size_t bytes = 0;
  int deltas = 0, held = 0;
  std::int64_t t = 100'000;
  for (int frame = 0; frame < 30; ++frame, t += 20'000) {
    for (int i = 0; i < screen_bytes / 3; ++i) {
      x = x * 1103515245u + 12345u;
      s.screen.cells[(frame * 97 + i * 3) % screen_bytes] = static_cast<std::uint8_t>(x >> 16 & 3);
    }
    PlannedMessage message;
    std::int64_t wake = 0;
    if (!plan_message(plan, s, t, message, &wake)) {
      if (t >= plan.last_send_us + 1'000'000 / 60) ++held;
      continue;
    }
    EXPECT_EQ(message.kind, StreamKind::delta) << "frame " << frame;
    bytes += message.text.size();
    ++deltas;
    message_done(plan, message, s, true, t);
  }
  EXPECT_GT(deltas, 0);
  EXPECT_GT(held, 0) << "every frame went";
  // The page stands: a keyframe, and the change within its budget.
  s.mark.page_lines = 10;
  PlannedMessage last;
  std::int64_t wake = 0;
  ASSERT_TRUE(plan_message(plan, s, t + 100'000, last, &wake));
  EXPECT_EQ(last.kind, StreamKind::key);
  EXPECT_LE(bytes + last.text.size(), broadcast_change_budget);
  message_done(plan, last, s, true, t + 100'000);
  // A slide without text gets its keyframe after a while all the same.
  StreamScreen bare = s;
  bare.mark = slide(3, 0).mark;
  bare.mark.page_lines = 0;
  const std::int64_t start = t + 200'000;
  Sent first = look(plan, bare, start);
  EXPECT_TRUE(first.sent && first.kind == StreamKind::delta);
  EXPECT_FALSE(look(plan, bare, start + 500'000).sent);
  Sent late = look(plan, bare, start + broadcast_change_longest_us);
  EXPECT_TRUE(late.sent && late.kind == StreamKind::key);
}

}  // namespace
}  // namespace korvel::test

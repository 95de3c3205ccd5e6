// The terminal's write path: when frames carry a status request, and that
// a late answer (a slow line) makes every frame ask.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/terminal/tty.h"

namespace korvel::test {
namespace {

class WritePath : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_terminal_host();
    ASSERT_EQ(pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0);
    terminal_host().tty = fds_[1];
  }
  void TearDown() override {
    terminal_host().tty = -1;
    close(fds_[0]);
    close(fds_[1]);
    reset_terminal_host();
  }
  // What the terminal was sent since the last call.
  std::string taken() {
    std::string all;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) all.append(buffer, n);
    return all;
  }
  bool frame_asks(std::size_t size) {
    std::string bytes(size, 'x');
    EXPECT_TRUE(send_frame(bytes, monotonic_now_us()));
    const std::string sent = taken();
    return sent.size() >= 3 && sent.compare(sent.size() - 3, 3, "\x1b[c") == 0;
  }
  // Answers the request that is out, as if it had taken age_us to come.
  void answer_after(std::int64_t age_us) {
    terminal_host().asked_at_us = monotonic_now_us() - age_us;
    note_answer();
  }
  int fds_[2] = {-1, -1};
};

TEST_F(WritePath, SmallFramesAskOnlyOnceTheirBytesAddUp) {
  EXPECT_FALSE(frame_asks(100));
  EXPECT_TRUE(output_ready(monotonic_now_us()));
  EXPECT_TRUE(frame_asks(unasked_byte_limit));
  EXPECT_FALSE(output_ready(monotonic_now_us())) << "the next frame waits for the answer";
  answer_after(0);
  EXPECT_TRUE(output_ready(monotonic_now_us()));
  EXPECT_FALSE(frame_asks(100));
}

TEST_F(WritePath, ALateAnswerMakesEveryFrameAskUntilOneComesPromptly) {
  ASSERT_TRUE(frame_asks(2 * unasked_byte_limit));
  answer_after(slow_answer_us + 5'000);
  const std::size_t small[] = {1, 40, 100};
  for (std::size_t size : small) {
    EXPECT_TRUE(frame_asks(size)) << size << " bytes on a slow line";
    answer_after(slow_answer_us + 5'000);
  }
  ASSERT_TRUE(frame_asks(40));
  answer_after(0);
  EXPECT_FALSE(frame_asks(40)) << "the line is fast again";
}

TEST_F(WritePath, TheFirstFrameGoesWithoutWaitingForTheTakesAnswer) {
  const std::int64_t now = monotonic_now_us();
  send_status_request(now);  // as the take sends it
  taken();
  EXPECT_TRUE(output_ready(now)) << "the first frame goes at once";
  ASSERT_TRUE(frame_asks(unasked_byte_limit));
  EXPECT_FALSE(output_ready(now)) << "the next waits";
  answer_after(0);
  EXPECT_FALSE(output_ready(now)) << "the take's answer does not answer for the frame";
  answer_after(0);
  EXPECT_TRUE(output_ready(now));
}

TEST_F(WritePath, OnceTheTakesAnswerComesTheFirstFrameIsGivenTheTimeItsBytesNeed) {
  const std::int64_t now = monotonic_now_us();
  send_status_request(now);
  ASSERT_TRUE(frame_asks(4 * unasked_byte_limit));
  answer_after(0);  // the take's: the terminal answers
  EXPECT_FALSE(output_ready(now + 2'000'000)) << "a slow line may take seconds for the frame";
  answer_after(0);
  EXPECT_TRUE(output_ready(now + 2'000'000));
}

TEST_F(WritePath, BehindATerminalThatNeverAnswersOnlyTheFirstFrameGoesBeforeTheWaitEnds) {
  const std::int64_t now = monotonic_now_us();
  send_status_request(now);
  ASSERT_TRUE(frame_asks(unasked_byte_limit));
  EXPECT_FALSE(output_ready(now + 500'000));
  EXPECT_TRUE(output_ready(now + 2'000'000)) << "no answer within a second: none will come";
  EXPECT_FALSE(frame_asks(4 * unasked_byte_limit)) << "and none is asked for again";
}

// A line whose rate is known and slow: a frame goes in pieces, each with a
// request, no more than two of them on their way at once; none is cut
// inside a sequence, and what has not gone yet is given up at the end.
TEST_F(WritePath, OnASlowLineAFrameGoesInPiecesTwoAtMostOnTheirWay) {
  terminal_host().line.bytes_per_us = 0.0125;  // 12.5 kB/s: pieces of 1250 bytes
  std::string frame;
  while (frame.size() < 5000) frame += "\x1b[38;2;170;0;0m\xe2\x96\x91\xe2\x96\x91";
  std::string bytes = frame;
  ASSERT_TRUE(send_frame(bytes, monotonic_now_us()));
  std::string pieces;
  int count = 0;
  for (std::string sent = taken(); !sent.empty(); sent = taken()) {
    EXPECT_EQ(sent.substr(sent.size() - 3), "\x1b[c") << "a write ends with its request";
    for (std::size_t at = sent.find("\x1b[c"); at != std::string::npos; at = sent.find("\x1b[c")) {
      EXPECT_LE(at, 1250u) << "piece " << count;
      pieces += sent.substr(0, at);
      sent.erase(0, at + 3);
      ++count;
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_LE(terminal_host().requests_out, 2);
    if (count <= 2) {
      EXPECT_EQ(count, 2) << "two pieces go at once";
    }
    EXPECT_FALSE(output_pending()) << "the rest waits for an answer, not for room";
    EXPECT_FALSE(output_ready(monotonic_now_us()));
    answer_after(0);
    terminal_host().line.bytes_per_us = 0.0125;  // an answer this prompt would say otherwise
    ASSERT_TRUE(flush_output());
  }
  EXPECT_GE(count, 4);
  EXPECT_EQ(pieces, "\x1b[?2026h" + frame + "\x1b[?2026l");
  answer_after(0);
  EXPECT_TRUE(output_ready(monotonic_now_us()));

  bytes = frame;
  ASSERT_TRUE(send_frame(bytes, monotonic_now_us()));
  EXPECT_TRUE(output_held());
  taken();
  drop_output();
  EXPECT_EQ(taken(), "\x18") << "nothing of the held pieces goes, only a CAN";
  EXPECT_FALSE(output_held());
}

}  // namespace
}  // namespace korvel::test

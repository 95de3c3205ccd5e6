// The terminal's write path: when frames carry a status request, and that
// a late answer (a slow line) makes every frame ask.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/terminal/tty.h"

namespace korvel {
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

}  // namespace
}  // namespace korvel

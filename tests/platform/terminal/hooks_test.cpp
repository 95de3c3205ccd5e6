// The terminal host's hooks: the tap sees every byte the terminal is sent,
// and watched files are served in the wait for input, whose keys end it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/host.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/terminal/tty.h"
#include "platform/watched_files.h"

namespace korvel::test {
namespace {

std::string tapped;
int quiet_calls = 0;
int key_calls = 0;

void drain(int fd) {
  char buffer[256];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

bool quiet_file(int fd) {
  drain(fd);
  ++quiet_calls;
  return false;
}

bool key_file(int fd) {
  drain(fd);
  ++key_calls;
  keyboard_push_key(0x3F00);  // F5
  return true;
}

class TerminalHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_pc_state();
    reset_terminal_host();
    reset_watched_files();
    tapped.clear();
    quiet_calls = key_calls = 0;
    for (int* p : {terminal_, quiet_, keys_}) ASSERT_EQ(pipe2(p, O_NONBLOCK | O_CLOEXEC), 0);
  }
  void TearDown() override {
    terminal_host().tty = -1;
    reset_terminal_host();
    reset_watched_files();
    for (int* p : {terminal_, quiet_, keys_}) {
      close(p[0]);
      close(p[1]);
    }
  }
  int terminal_[2] = {-1, -1};
  int quiet_[2] = {-1, -1};
  int keys_[2] = {-1, -1};
};

TEST_F(TerminalHooks, TheTapSeesEveryByteTheTerminalIsSent) {
  TerminalTap tap;
  tap.sent = [](const char* bytes, std::size_t count) { tapped.append(bytes, count); };
  terminal_host_add_tap(tap);
  terminal_host().tty = terminal_[1];
  std::string frame(3000, 'x');
  ASSERT_TRUE(send_frame(frame, monotonic_now_us()));
  ASSERT_TRUE(send_control("\x1b[?25h", control_deadline_ms));
  std::string sent;
  char buffer[8192];
  ssize_t n = 0;
  while ((n = read(terminal_[0], buffer, sizeof buffer)) > 0) sent.append(buffer, n);
  EXPECT_GT(sent.size(), 3000u);
  EXPECT_EQ(tapped, sent);
}

// Both files are ready: both are served, and the keys one gives end the
// wait long before its deadline (a wait that missed them would sit there).
TEST_F(TerminalHooks, WatchedFilesAreServedInTheWaitAndTheirKeysEndIt) {
  terminal_host().tty = terminal_[0];  // a terminal with nothing to say
  terminal_host().taken = true;
  watch_file(quiet_[0], quiet_file);
  watch_file(keys_[0], key_file);
  ASSERT_EQ(write(quiet_[1], "q", 1), 1);
  ASSERT_EQ(write(keys_[1], "k", 1), 1);
  const std::int64_t deadline = host_monotonic_us() + 20'000'000;
  host_pump_input(20'000'000);
  EXPECT_LT(host_monotonic_us(), deadline);
  EXPECT_EQ(key_calls, 1);
  EXPECT_EQ(quiet_calls, 1);
  EXPECT_EQ(pc_state().keyboard.count, 2);  // F5: 0, then its scan code
  terminal_host().taken = false;
}

TEST_F(TerminalHooks, AFileUnwatchedIsNoLongerServed) {
  watch_file(quiet_[0], quiet_file);
  watch_file(quiet_[0], key_file);  // watched again: the new function
  EXPECT_EQ(watched_files().size(), 1u);
  ASSERT_EQ(write(quiet_[1], "q", 1), 1);
  EXPECT_TRUE(serve_watched_file(quiet_[0]));
  unwatch_file(quiet_[0]);
  EXPECT_TRUE(watched_files().empty());
  EXPECT_FALSE(serve_watched_file(quiet_[0]));
  EXPECT_EQ(key_calls, 1);
  EXPECT_EQ(quiet_calls, 0);
}

}  // namespace
}  // namespace korvel::test

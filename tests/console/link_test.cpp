// The show's end of the console socket, driven through the watched files as
// the terminal host's wait drives them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/console_link.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/watched_files.h"
#include "tests/kit/temp_dir.h"

namespace korvel::test {
namespace {

// Gives back a connected descriptor that the caller must close, or -1. A Unix stream connect
// succeeds once the listener's queue takes it, before the show has accepted, so a test still has
// to run serve() afterwards.
int connect_to(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Zeroing the address supplies the NUL after the path, since memcpy brings over only the path's
  // own bytes.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// What the client can read now, waiting at most a little for the first byte.
std::string read_now(int fd) {
  std::string text;
  char buffer[4096];
  timeval short_wait{0, 100'000};
  // The timeout stays on the socket, so a later plain recv on the same descriptor also gives up
  // after 100 ms with -1. That is how the tests tell a closed connection (0) from one that is
  // merely silent.
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &short_wait, sizeof short_wait);
  ssize_t n = 0;
  // Only the wait for the first byte may block. Once there is text, MSG_DONTWAIT drains what has
  // already arrived, so silence and a closed connection both come back as "".
  while ((n = recv(fd, buffer, sizeof buffer, text.empty() ? 0 : MSG_DONTWAIT)) > 0) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// The show closed the connection: the end of the stream, or a reset when
// bytes it never read were left.
void expect_hung_up(int fd) {
  char byte;
  const ssize_t got = recv(fd, &byte, 1, 0);
  EXPECT_TRUE(got == 0 || (got < 0 && errno == ECONNRESET)) << got;
}

class ConsoleLink : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_pc_state();
    reset_console_link();
    std::string error;
    ASSERT_TRUE(console_link_open(socket_path, &error)) << error;
    note_slide(0, 3, "deck/A.DEB");
    note_next_slide("deck/B.DEB");
    note_page(0, 5, 50);
  }
  void TearDown() override {
    reset_console_link();
    EXPECT_TRUE(watched_files().empty());
  }
  // What the host's wait does when watched files are ready; true when one
  // put keys into the machine.
  bool serve() {
    std::vector<pollfd> fds;
    for (const WatchedFile& f : watched_files()) fds.push_back({f.fd, POLLIN, 0});
    bool gave_input = false;
    if (poll(fds.data(), fds.size(), 100) <= 0) return false;
    for (const pollfd& p : fds) {
      if (p.revents != 0 && serve_watched_file(p.fd)) gave_input = true;
    }
    return gave_input;
  }
  int join() {
    const int fd = connect_to(socket_path);
    EXPECT_FALSE(serve());  // a console joining presses no key
    return fd;
  }
  TempDir dir;
  std::string socket_path = dir / "talk";
};

TEST_F(ConsoleLink, TheSocketIsTheUsersAlone) {
  struct stat st {};
  ASSERT_EQ(lstat(socket_path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ConsoleLink, AConsoleThatJoinsLearnsWhereTheShowStands) {
  const int fd = join();
  const std::string text = read_now(fd);
  // With a null buffer glibc allocates the result itself, hence the free below. The folder is
  // needed because the relative "deck/A.DEB" is expected to reach the console as an absolute path.
  char* here = getcwd(nullptr, 0);
  const std::string cwd = here != nullptr ? here : "";
  std::free(here);
  EXPECT_EQ(text.substr(0, 8), "hello 1 ");
  EXPECT_NE(
      text.find("\nslide 1 3 " + cwd + "/deck/A.DEB\nnext " + cwd + "/deck/B.DEB\npage 0 5 50\n"),
      std::string::npos)
      << text;
  close(fd);
}

TEST_F(ConsoleLink, OnlyChangesAreSent) {
  const int fd = join();
  read_now(fd);
  console_link_update(pc_state().position);
  note_page(0, 5, 50);  // the same page drawn again
  console_link_update(pc_state().position);
  EXPECT_EQ(read_now(fd), "");
  note_page(5, 5, 50);
  console_link_update(pc_state().position);
  EXPECT_EQ(read_now(fd), "page 5 5 50\n");
  note_slide(2, 3, "/abs/C.DEB");
  note_next_slide("/abs/A.DEB");
  console_link_update(pc_state().position);
  EXPECT_EQ(read_now(fd), "slide 3 3 /abs/C.DEB\nnext /abs/A.DEB\n");
  note_page(5, 5, 50);  // the new slide's first page, alike the last slide's
  console_link_update(pc_state().position);
  EXPECT_EQ(read_now(fd), "page 5 5 50\n");
  close(fd);
}

// A console that joins during a transition is not told the page of the
// slide before.
TEST_F(ConsoleLink, NoPageIsSentBeforeTheNewSlidesText) {
  note_slide(1, 3, "/abs/B.DEB");
  note_next_slide("/abs/C.DEB");
  const int fd = join();
  const std::string text = read_now(fd);
  EXPECT_NE(text.find("slide 2 3 /abs/B.DEB\nnext /abs/C.DEB\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("page"), std::string::npos) << text;
  note_page(0, 5, 50);
  console_link_update(pc_state().position);
  EXPECT_EQ(read_now(fd), "page 0 5 50\n");
  close(fd);
}

TEST_F(ConsoleLink, TheConsoleKeysReachTheKeyboardAndNothingElseDoes) {
  const int fd = join();
  read_now(fd);
  const std::string keys = "key F6\nkey F1\nkey Esc\nhello\nkey PgDn\n";
  ASSERT_EQ(write(fd, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  EXPECT_TRUE(serve());
  const KeyboardState& k = pc_state().keyboard;
  ASSERT_EQ(k.count, 4);
  const std::uint8_t expected[] = {0, 0x40, 0, 0x51};  // F6, then PgDn
  for (int i = 0; i < 4; ++i) EXPECT_EQ(k.bytes[(k.head + i) % keyboard_queue_size], expected[i]);
  close(fd);
}

// goto N asks for slide N of those the show has; the show takes it as the
// key keys::go_to and the slide from take_requested_slide.
TEST_F(ConsoleLink, GotoAsksForASlideTheShowHas) {
  struct Case {
    const char* line;
    int asked;  // from 0; -1: nothing asked
  };
  const Case cases[] = {{"goto 2\n", 1},  {"goto 3\n", 2},   {"goto 1\n", 0}, {"goto 4\n", -1},
                        {"goto 0\n", -1}, {"goto -1\n", -1}, {"goto\n", -1},  {"goto 2 3\n", -1}};
  for (const Case& c : cases) {
    reset_pc_state();
    note_slide(0, 3, "deck/A.DEB");
    const int fd = join();
    read_now(fd);
    ASSERT_EQ(write(fd, c.line, std::strlen(c.line)), static_cast<ssize_t>(std::strlen(c.line)));
    EXPECT_EQ(serve(), c.asked >= 0) << c.line;
    const KeyboardState& k = pc_state().keyboard;
    EXPECT_EQ(k.count, c.asked >= 0 ? 2 : 0) << c.line;
    if (k.count == 2) {
      EXPECT_EQ(k.bytes[(k.head + 1) % keyboard_queue_size], 0xF0) << c.line;
    }
    EXPECT_EQ(take_requested_slide(), c.asked) << c.line;
    EXPECT_EQ(take_requested_slide(), -1) << c.line;
    close(fd);
    serve();  // the console leaves
  }
}

// A console that joins hears every slide of the show, for its list.
TEST_F(ConsoleLink, AConsoleThatJoinsHearsTheSlideList) {
  const std::string slides[] = {"/abs/A.DEB", "/abs/with blank.DEB", "/abs/C.DEB"};
  note_slide_list(slides, 3);
  const int fd = join();
  const std::string text = read_now(fd);
  EXPECT_NE(text.find("\nentry 1 /abs/A.DEB\nentry 2 /abs/with\\x20blank.DEB\n"
                      "entry 3 /abs/C.DEB\nslide 1 3 "),
            std::string::npos)
      << text;
  console_link_update(pc_state().position);
  EXPECT_EQ(read_now(fd), "");
  close(fd);
}

TEST_F(ConsoleLink, ASecondConsoleIsRefusedAndTheFirstKeepsItsPlace) {
  const int first = join();
  read_now(first);
  const int second = join();
  EXPECT_EQ(read_now(second), "busy\n");
  char byte;
  EXPECT_EQ(recv(second, &byte, 1, 0), 0);  // and closed
  close(second);
  note_page(5, 5, 50);
  console_link_update(pc_state().position);
  EXPECT_EQ(read_now(first), "page 5 5 50\n");
  close(first);
}

TEST_F(ConsoleLink, AConsoleThatLeavesMakesRoomForTheNext) {
  const int first = join();
  read_now(first);
  close(first);
  // Without this step the next join's single wait could report both the old console's end and the
  // new connection, and their order would decide between "hello" and "busy".
  serve();  // the end of its stream
  const int second = join();
  EXPECT_EQ(read_now(second).substr(0, 6), "hello ");
  close(second);
}

TEST_F(ConsoleLink, AConsoleThatSendsGarbageIsDropped) {
  const int fd = join();
  read_now(fd);
  const std::string junk(1000, 'x');
  ASSERT_EQ(write(fd, junk.data(), junk.size()), static_cast<ssize_t>(junk.size()));
  serve();
  EXPECT_EQ(pc_state().keyboard.count, 0);
  expect_hung_up(fd);
  close(fd);
}

// A line too long ends the console at once: the show reads no further than
// that line may hold, however much more waits.
TEST_F(ConsoleLink, ALineTooLongEndsTheConsoleAtOnce) {
  const int fd = join();
  read_now(fd);
  fcntl(fd, F_SETFL, O_NONBLOCK);
  const std::string chunk(65536, 'x');
  std::size_t sent = 0;
  for (ssize_t n = 0; (n = send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL)) > 0;) sent += n;
  ASSERT_GT(sent, 65536u);
  serve();
  fcntl(fd, F_SETFL, 0);
  expect_hung_up(fd);
  close(fd);
}

// One wake reads a bounded amount: a key after 100 KB of lines the show
// ignores is taken only after the wakes those lines need, never in the first.
TEST_F(ConsoleLink, OneWakeReadsABoundedAmount) {
  const int fd = join();
  read_now(fd);
  std::string lines;
  while (lines.size() < 100'000) lines += "note a line the show ignores\n";
  lines += "key F6\n";
  ASSERT_EQ(write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  EXPECT_FALSE(serve());
  EXPECT_EQ(pc_state().keyboard.count, 0);
  int wakes = 1;
  while (!serve() && wakes < 1000) ++wakes;
  EXPECT_EQ(pc_state().keyboard.count, 2);
  EXPECT_GE(wakes, 100'000 / 4096);
  close(fd);
}

// However fast the console presses keys, at most two of them wait at a
// time: the keyboard's own always find room.
TEST_F(ConsoleLink, TheConsolesKeysNeverCrowdOutTheKeyboards) {
  const int fd = join();
  read_now(fd);
  std::string keys;
  for (int i = 0; i < 500; ++i) keys += "key F6\n";
  ASSERT_EQ(write(fd, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  for (int wake = 0; wake < 10; ++wake) serve();
  EXPECT_EQ(pc_state().keyboard.count, 4);
  for (int i = 0; i < 100; ++i) keyboard_push_key(0x1B);  // Esc, typed
  EXPECT_EQ(pc_state().keyboard.count, 104);
  close(fd);
}

TEST_F(ConsoleLink, AConsoleThatStopsReadingIsDroppedNotWaitedFor) {
  const int fd = join();
  // The top line alternates between 0 and 1, so each update is a real change and makes a line to
  // send. read_now is not used here, so the recv below has no timeout and runs until the stream
  // ends.
  for (int n = 0; n < 200'000; ++n) {
    note_page(n % 2, 5, 50);
    console_link_update(pc_state().position);  // never blocks: the test would hang
  }
  std::string all;
  char buffer[65536];
  ssize_t got = 0;
  while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0) all.append(buffer, got);
  EXPECT_EQ(got, 0);  // the show hung up on it
  // "page 0 5 50\n" is 12 bytes, so 200,000 of them would be 2,400,000. Receiving less shows that
  // sending stopped part way.
  EXPECT_LT(all.size(), 200'000u * 12);
  close(fd);
}

TEST_F(ConsoleLink, TheEndIsToldAndTheSocketRemoved) {
  const int fd = join();
  read_now(fd);
  console_link_close();
  // Bytes sent before the close can still be read after it.
  EXPECT_EQ(read_now(fd), "end\n");
  struct stat st {};
  EXPECT_NE(lstat(socket_path.c_str(), &st), 0);
  EXPECT_FALSE(console_link_is_open());
  close(fd);
}

TEST(ConsoleLinkOpen, AStaleSocketIsReplacedALiveOneOrAFileIsNot) {
  TempDir dir;
  reset_console_link();
  std::string error;
  // What a killed show leaves: a socket file nobody listens on.
  const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, (dir / "stale").c_str());
  ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(stale);
  EXPECT_TRUE(console_link_open(dir / "stale", &error)) << error;
  std::string second_error;
  EXPECT_FALSE(console_link_open(dir / "stale", &second_error));  // the live one
  EXPECT_NE(second_error.find("in use"), std::string::npos) << second_error;
  reset_console_link();
  korvel::test::write_file(dir / "file", "keep me");
  EXPECT_FALSE(console_link_open(dir / "file", &error));
  EXPECT_EQ(korvel::test::read_file(dir / "file"), "keep me");
  EXPECT_FALSE(console_link_open(dir / "no-folder/talk", &error));
  EXPECT_NE(error.find("no-folder"), std::string::npos);
}

}  // namespace
}  // namespace korvel::test

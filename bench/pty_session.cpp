/*
 * Runs a program on a pseudo-terminal and times its output on the monotonic clock, which parent
 * and child share, so their times can be compared. start_on_pty sets up the session that all the
 * other calls work on; read_output and send_keys then move bytes each way, and finish_child
 * collects the exit status and closes the master. With a slow link set, read_output asks it how
 * much may be read now, tells it what was carried and types its answers back to the child.
 */
#include "bench/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "bench/slow_link.h"

namespace korvel {
namespace {

int open_master() {
  // O_NOCTTY keeps the pty from becoming this process's own terminal, and O_CLOEXEC keeps the
  // master out of the program that is started.
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return -1;
  if (grantpt(master) != 0 || unlockpt(master) != 0) {
    close(master);
    return -1;
  }
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  // Set before the fork, so the child finds 80 x 25 from its first query.
  ioctl(master, TIOCSWINSZ, &size);
  return master;
}

// In the child: a session of its own with the pty as its terminal; only
// async-signal-safe calls until exec.
[[noreturn]] void run_child(const char* slave_name, char* const* argv, int time_fd) {
  // Has to come first: only a session leader without a terminal can take one through TIOCSCTTY.
  setsid();
  int slave = open(slave_name, O_RDWR);
  if (slave < 0) _exit(126);
  ioctl(slave, TIOCSCTTY, 0);
  dup2(slave, 0);
  dup2(slave, 1);
  dup2(slave, 2);
  if (slave > 2) close(slave);
  const std::int64_t now = steady_now_us();  // clock_gettime is async-signal-safe
  ssize_t ignored = write(time_fd, &now, sizeof now);
  (void)ignored;
  execv(argv[0], argv);
  _exit(127);
}

// Gives -1 when the pipe closes without a full time in it, as when the child exits because the
// slave did not open.
std::int64_t read_exec_time(int fd) {
  std::int64_t at = -1;
  ssize_t n = 0;
  do {
    n = read(fd, &at, sizeof at);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof at) ? at : -1;
}

void set_environment(const std::vector<std::string>& extra_env) {
  for (const std::string& word : extra_env) {
    const std::size_t equals = word.find('=');
    if (equals != std::string::npos) {
      setenv(word.substr(0, equals).c_str(), word.substr(equals + 1).c_str(), 1);
    }
  }
}

bool reap(PtySession& s, int options) {
  // A child can be waited for only once, so later calls answer from the stored flag.
  if (s.exited) return true;
  pid_t done = wait4(s.pid, &s.status, options, &s.usage);
  if (done == s.pid) s.exited = true;
  return s.exited;
}

}  // namespace

std::int64_t steady_now_us() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

bool start_on_pty(PtySession& s, const std::vector<std::string>& argv,
                  const std::vector<std::string>& extra_env) {
  // The reset below clears every field, so the caller's link is put aside and restored.
  SlowLink* const link = s.link;
  s = PtySession{};
  s.link = link;
  s.master = open_master();
  int time_pipe[2];
  if (s.master < 0 || pipe2(time_pipe, O_CLOEXEC) != 0) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  set_environment(extra_env);  // the child inherits it; this tool needs none of it
  const std::string slave_name = ptsname(s.master);
  s.pid = fork();
  if (s.pid == 0) run_child(slave_name.c_str(), args.data(), time_pipe[1]);
  // Must be closed before the read: while the parent holds a write end, a child that dies early
  // would never cause end of file and the read would hang.
  close(time_pipe[1]);
  s.exec_us = s.pid > 0 ? read_exec_time(time_pipe[0]) : -1;
  close(time_pipe[0]);
  // True says only that the fork worked; a program that cannot be executed shows up later as exit
  // status 127.
  return s.pid > 0;
}

namespace {

void sleep_until_us(std::int64_t at_us) {
  const std::int64_t now = steady_now_us();
  if (at_us > now) usleep(static_cast<useconds_t>(at_us - now));
}

}  // namespace

std::string read_output(PtySession& s, std::int64_t timeout_us, std::int64_t* at_us) {
  const std::int64_t deadline = steady_now_us() + std::max<std::int64_t>(timeout_us, 0);
  std::size_t allowed = 65536;
  if (s.link != nullptr) {
    std::int64_t ready = 0;
    allowed = line_allowance(*s.link, steady_now_us(), &ready);
    if (allowed == 0) {
      // Sleeps until the line is ready or the time is up, whichever is first, then asks once more.
      sleep_until_us(std::min(ready, deadline));
      allowed = line_allowance(*s.link, steady_now_us(), &ready);
      if (allowed == 0) return {};
    }
  }
  pollfd fd{s.master, POLLIN, 0};
  // Rounded up to whole milliseconds: 1 us left gives (1 + 999) / 1000 = 1, where rounding down
  // would make poll return at once.
  const int timeout_ms =
      static_cast<int>((std::max<std::int64_t>(deadline - steady_now_us(), 0) + 999) / 1000);
  if (poll(&fd, 1, timeout_ms) <= 0) return {};
  char buffer[65536];
  // What the line does not allow yet stays in the pty for a later call.
  const ssize_t n = read(s.master, buffer, std::min(sizeof buffer, allowed));
  *at_us = steady_now_us();
  if (n <= 0) {
    // EIO: the child closed its side. Wait a little so that the caller
    // does not spin while the child finishes.
    usleep(1000);
    return {};
  }
  if (s.first_byte_us < 0) s.first_byte_us = *at_us;
  if (s.link != nullptr) {
    line_carried(*s.link, buffer, static_cast<std::size_t>(n), *at_us);
    if (!s.link->answers.empty()) {
      send_keys(s, s.link->answers);
      s.link->answers.clear();
    }
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::int64_t send_keys(PtySession& s, const std::string& bytes) {
  std::size_t done = 0;
  // A write to the pty may take only part of the bytes, so it goes on from `done`.
  while (done < bytes.size()) {
    const ssize_t n = write(s.master, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return steady_now_us();
}

// Needs a session that started, as s.pid is waited for and signalled. Output is read while waiting
// because a child blocked on a full pty could not end.
void finish_child(PtySession& s, std::int64_t timeout_us) {
  const std::int64_t deadline = steady_now_us() + timeout_us;
  std::int64_t at = 0;
  while (!reap(s, WNOHANG) && steady_now_us() < deadline) read_output(s, 10'000, &at);
  if (!s.exited) {
    kill(s.pid, SIGTERM);
    const std::int64_t grace = steady_now_us() + 2'000'000;
    while (!reap(s, WNOHANG) && steady_now_us() < grace) read_output(s, 10'000, &at);
  }
  if (!s.exited) {
    kill(s.pid, SIGKILL);
    // Without WNOHANG this blocks until the child is gone, which SIGKILL brings about as it cannot
    // be caught.
    reap(s, 0);
  }
  if (s.master >= 0) close(s.master);
  s.master = -1;
}

}  // namespace korvel

/*
 * Runs a program in a forked child whose controlling terminal is the slave of a new
 * pseudo-terminal, while the caller reads, types and waits through the master. start_on_pty fills
 * the session, read_output and send_keys work on its master, and finish_child comes last, since it
 * reaps the child and closes the master. The child reports the moment of its exec through a pipe.
 * That moment and the times the parent takes come from the same monotonic clock, so they can be
 * subtracted from each other.
 */
#include "tests/kit/pty_session.h"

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
#include <string>
#include <vector>

extern char** environ;

namespace korvel::test {
namespace {

// The size is set here, before there is a child, so the program's first size query already gets
// it.
int open_master(int columns, int rows) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return -1;
  if (grantpt(master) != 0 || unlockpt(master) != 0) {
    close(master);
    return -1;
  }
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(master, TIOCSWINSZ, &size);
  return master;
}

// In the child: a session of its own with the pty as its terminal; only
// async-signal-safe calls until exec.
[[noreturn]] void run_child(const char* slave_name, char* const* argv, char* const* envp,
                            int time_fd, int err_fd, bool err_takes_output, const termios* modes) {
  // Only a session leader without a terminal can take one with TIOCSCTTY, so setsid comes first.
  setsid();
  int slave = open(slave_name, O_RDWR);
  if (slave < 0) _exit(126);
  ioctl(slave, TIOCSCTTY, 0);
  if (modes != nullptr) tcsetattr(slave, TCSANOW, modes);
  dup2(slave, 0);
  dup2(err_fd >= 0 && err_takes_output ? err_fd : slave, 1);
  dup2(err_fd >= 0 ? err_fd : slave, 2);
  // The slave may itself have landed on 0, 1 or 2 when the parent had those closed; closing it
  // then would take a standard stream away.
  if (slave > 2) close(slave);
  if (err_fd > 2) close(err_fd);
  const std::int64_t now = steady_now_us();  // clock_gettime is async-signal-safe
  ssize_t ignored = write(time_fd, &now, sizeof now);
  (void)ignored;
  // No PATH search is done. execve returns only on failure, which the parent sees as exit status
  // 127; 126 means the slave did not open.
  execve(argv[0], argv, envp);
  _exit(127);
}

// Blocks until the child writes its time or the last write end closes. The latter reads as 0 bytes
// and gives -1.
std::int64_t read_exec_time(int fd) {
  std::int64_t at = -1;
  ssize_t n = 0;
  do {
    n = read(fd, &at, sizeof at);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof at) ? at : -1;
}

// This process's environment with the NAME=VALUE words of extra_env put in
// (a name already there takes the new value).
std::vector<std::string> child_environment(const std::vector<std::string>& extra_env) {
  std::vector<std::string> words;
  for (char** entry = environ; *entry != nullptr; ++entry) words.emplace_back(*entry);
  for (const std::string& word : extra_env) {
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) continue;
    // The name keeps its '=', so a new PATH=... does not also remove PATHEXT=...
    const std::string name = word.substr(0, equals + 1);
    std::erase_if(words, [&](const std::string& w) { return w.starts_with(name); });
    words.push_back(word);
  }
  return words;
}

// A child can be waited for only once, so exited guards the second call. With WNOHANG, wait4 gives
// 0 while the child runs and the answer is false.
bool reap(PtySession& s, int options) {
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
  // Results of an earlier run, such as exited and first_byte_us, go back to their defaults; only
  // the caller's settings are carried over.
  PtySession kept;
  kept.line = s.line;
  kept.err_path = s.err_path;
  kept.err_takes_output = s.err_takes_output;
  kept.columns = s.columns;
  kept.rows = s.rows;
  kept.modes = s.modes;
  s = kept;
  s.master = open_master(s.columns, s.rows);
  int time_pipe[2];
  if (s.master < 0 || pipe2(time_pipe, O_CLOEXEC) != 0) return false;
  // Argument and environment arrays are built before the fork because allocating in the child is
  // not async-signal-safe. They point into argv and env_words, which must stay unchanged until
  // then.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> env_words = child_environment(extra_env);
  std::vector<char*> envp;
  for (std::string& word : env_words) envp.push_back(word.data());
  envp.push_back(nullptr);
  const std::string slave_name = ptsname(s.master);
  const int err_fd = s.err_path.empty()
                         ? -1
                         : open(s.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  s.pid = fork();
  if (s.pid == 0)
    run_child(slave_name.c_str(), args.data(), envp.data(), time_pipe[1], err_fd,
              s.err_takes_output, s.modes);
  if (err_fd >= 0) close(err_fd);
  // Must precede read_exec_time: with this copy open, a child that died before writing would leave
  // the read waiting for good.
  close(time_pipe[1]);
  s.exec_us = s.pid > 0 ? read_exec_time(time_pipe[0]) : -1;
  close(time_pipe[0]);
  // True says only that the fork worked; a program that could not be executed shows up later in
  // status.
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
  if (s.line.allowance != nullptr) {
    std::int64_t ready = 0;
    // When nothing may pass yet, sleeps until the line is ready or the deadline comes, then asks
    // once more.
    allowed = s.line.allowance(s.line.state, steady_now_us(), &ready);
    if (allowed == 0) {
      sleep_until_us(std::min(ready, deadline));
      allowed = s.line.allowance(s.line.state, steady_now_us(), &ready);
      if (allowed == 0) return {};
    }
  }
  pollfd fd{s.master, POLLIN, 0};
  // Rounded up to whole milliseconds: 1500 us left gives 2. Rounding down would turn the last
  // fraction into a poll that does not wait.
  const int timeout_ms =
      static_cast<int>((std::max<std::int64_t>(deadline - steady_now_us(), 0) + 999) / 1000);
  if (poll(&fd, 1, timeout_ms) <= 0) return {};
  char buffer[65536];
  // Bytes beyond the allowance stay in the pty for a later call.
  const ssize_t n = read(s.master, buffer, std::min(sizeof buffer, allowed));
  *at_us = steady_now_us();
  if (n <= 0) {
    // EIO: the child closed its side. Wait a little so that the caller
    // does not spin while the child finishes.
    usleep(1000);
    return {};
  }
  if (s.first_byte_us < 0) s.first_byte_us = *at_us;
  if (s.line.carried != nullptr) {
    const std::string answers =
        s.line.carried(s.line.state, buffer, static_cast<std::size_t>(n), *at_us);
    if (!answers.empty()) send_keys(s, answers);
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::int64_t send_keys(PtySession& s, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes, so the rest is sent again from done. An error other
    // than EINTR ends the loop, and the return value does not show it.
    const ssize_t n = write(s.master, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return steady_now_us();
}

// Output is read in slices of at most about 10 ms between checks, because a child blocked on a
// full pty could never exit. After SIGTERM it gets two more seconds.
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
    // SIGKILL cannot be caught or ignored, so this wait may block.
    reap(s, 0);
  }
  if (s.master >= 0) close(s.master);
  s.master = -1;
}

}  // namespace korvel::test

// korvel-stall-pty LOG SECONDS AFTER_BYTES PROGRAM ARG...: runs PROGRAM (a
// path) on a pseudo-terminal of its own, through the test kit's pty runner, and relays between it
// and this program's terminal, both ways, as a terminal emulator would; but once AFTER_BYTES bytes
// of output have been relayed, it stops reading the program's output for SECONDS, so that the
// program's writes fill the terminal's buffer and block. Keys typed meanwhile are still passed on.
// It then drains and relays again until the program ends, and exits with the program's status (128
// + n for a signal). Writes "queued N" to the file LOG after the stall, N being the bytes the
// program had left in the terminal unread.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/kit/pty_session.h"

namespace {

struct Relay {
  int master = -1;
  pid_t child = -1;
  long stall_ms = 0;
  long stall_after = 0;
  long relayed = 0;
  bool stalled = false;
  bool stall_done = false;
  bool input_open = true;  // false once this program's own input has ended
  long stall_end_ms = 0;
  const char* log = nullptr;
};

long now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

bool copy_some(int from, int to, long* count) {
  char buffer[4096];
  ssize_t n = read(from, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) return false;
  for (ssize_t done = 0; done < n;) {
    ssize_t w = write(to, buffer + done, static_cast<size_t>(n - done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += w;
  }
  if (count != nullptr) *count += n;
  return true;
}

void begin_stall_if_due(Relay& r) {
  if (r.stall_done || r.stalled || r.relayed < r.stall_after) return;
  r.stalled = true;
  r.stall_end_ms = now_ms() + r.stall_ms;
}

void end_stall_if_due(Relay& r) {
  if (!r.stalled || now_ms() < r.stall_end_ms) return;
  int queued = 0;
  ioctl(r.master, FIONREAD, &queued);
  if (std::FILE* log = std::fopen(r.log, "w")) {
    std::fprintf(log, "queued %d\n", queued);
    std::fclose(log);
  }
  r.stalled = false;
  r.stall_done = true;
}

// Relays until the program's side of the terminal closes.
void relay(Relay& r) {
  for (;;) {
    begin_stall_if_due(r);
    end_stall_if_due(r);
    pollfd fds[2] = {{r.input_open ? STDIN_FILENO : -1, POLLIN, 0},
                     {r.master, short(r.stalled ? 0 : POLLIN), 0}};
    // While stalled, wake when the stall is due to end; otherwise only for data.
    long timeout = r.stalled ? r.stall_end_ms - now_ms() : -1;
    if (poll(fds, 2, r.stalled && timeout < 0 ? 0 : static_cast<int>(timeout)) < 0 &&
        errno != EINTR) {
      return;
    }
    if ((fds[0].revents & (POLLIN | POLLHUP)) && !copy_some(STDIN_FILENO, r.master, nullptr)) {
      r.input_open = false;
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      if (!copy_some(r.master, STDOUT_FILENO, &r.relayed)) return;
    }
  }
}

int exit_status_of(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: korvel-stall-pty LOG SECONDS AFTER_BYTES PROGRAM ARG...\n");
    return 2;
  }
  Relay r;
  r.log = argv[1];
  r.stall_ms = std::atol(argv[2]) * 1000;
  r.stall_after = std::atol(argv[3]);
  termios saved{};
  bool have_tty = tcgetattr(STDIN_FILENO, &saved) == 0;
  winsize size{};
  if (ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0) size = winsize{25, 80, 0, 0};
  korvel::test::PtySession session;
  session.columns = size.ws_col;
  session.rows = size.ws_row;
  session.modes = have_tty ? &saved : nullptr;
  if (!korvel::test::start_on_pty(session, std::vector<std::string>(argv + 4, argv + argc), {}))
    return 1;
  r.master = session.master;
  r.child = session.pid;
  signal(SIGINT, SIG_IGN);  // a Ctrl-C typed here is the program's, as a byte
  if (have_tty) {
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  relay(r);
  if (have_tty) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return exit_status_of(r.child);
}

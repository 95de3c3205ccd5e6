/*
 * Takes over the controlling terminal, writes to it within a time budget and gives it back on a
 * normal exit or a fatal signal. The handlers for ending and resizing only set flags, which the
 * program reads between its waits. console_block_signals has to run before the first write,
 * because write_all waits with the mask it stores. The saved settings and the descriptor are
 * shared by all of this, and a tty of -1 means there is nothing to give back.
 */
#include "console/console_tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace korvel {

namespace {

constexpr char enter_bytes[] = "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J";
constexpr char leave_bytes[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

int tty = -1;
termios saved{};
volatile sig_atomic_t stop_signal = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t hung_up = 0;
sigset_t wait_mask;  // what the signal mask is while the program waits
constexpr int write_budget_ms = 1000;

void note_write_error() {
  if (errno == EIO || errno == ENXIO || errno == EPIPE) hung_up = 1;
}

// Writes without blocking; with `wait`, waits for the terminal to take the
// bytes for up to the budget, signals let in, and gives up on a stop signal
// or a hang-up. Async-signal-safe without `wait`.
bool write_all(const char* bytes, std::size_t count, bool wait) {
  int waited_ms = 0;
  while (count > 0 && hung_up == 0) {
    const ssize_t n = write(tty, bytes, count);
    if (n > 0) {
      bytes += n;
      count -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      note_write_error();
      return false;
    }
    if (!wait || waited_ms >= write_budget_ms) return false;
    pollfd out{tty, POLLOUT, 0};
    constexpr int step_ms = 50;
    const timespec step{0, step_ms * 1'000'000L};
    // ppoll puts wait_mask in force just for the wait, so a stop signal blocked until now can end
    // it early.
    const int ready = ppoll(&out, 1, &step, &wait_mask);
    console_take_pending_signals();
    if (stop_signal != 0) return false;
    if (ready > 0 && (out.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      hung_up = 1;
      return false;
    }
    // Only steps that ran out count towards the budget: twenty of 50 ms make up the 1000. A
    // terminal that keeps taking bytes, however slowly, is not cut off.
    if (ready == 0) waited_ms += step_ms;
  }
  return count == 0;
}

// Async-signal-safe: only write and tcsetattr, neither of which waits for a
// terminal that does not read.
void give_back() {
  if (tty < 0) return;
  if (hung_up == 0) write_all(leave_bytes, sizeof leave_bytes - 1, false);
  tcsetattr(tty, TCSANOW, &saved);
}

void on_stop(int signo) { stop_signal = signo; }
void on_resize(int) { resized = 1; }

// With the default action back, the raised signal ends the program as it would have without this
// handler, so its parent sees the true cause.
void on_fatal(int signo) {
  give_back();
  signal(signo, SIG_DFL);
  raise(signo);
}

void install_handlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_stop;
  // sa_flags is still 0 here, without SA_RESTART, so a write these signals interrupt may return
  // EINTR, which write_all retries.
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) sigaction(signo, &action, nullptr);
  action.sa_handler = on_resize;
  sigaction(SIGWINCH, &action, nullptr);
  action.sa_handler = on_fatal;
  action.sa_flags = SA_RESETHAND;
  for (int signo : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signo, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

void give_back_at_exit() { console_tty_close(); }

}  // namespace

bool console_tty_open() {
  tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0 || tcgetattr(tty, &saved) != 0) {
    if (tty >= 0) close(tty);
    tty = -1;
    return false;
  }
  // Comes after tcgetattr because on_fatal restores `saved`, and before raw mode so that a crash
  // from then on still restores it.
  install_handlers();
  termios raw = saved;
  // With ICRNL off, Enter arrives as CR; with IXON off, Ctrl-S and Ctrl-Q reach the program. ISIG
  // is left as it was, so Ctrl-C can still raise SIGINT.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  // With both at 0 a read returns at once, with or without a key.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(tty, TCSAFLUSH, &raw);
  // Our own open of the terminal, so no other program's descriptor changes.
  fcntl(tty, F_SETFL, fcntl(tty, F_GETFL) | O_NONBLOCK);
  std::atexit(give_back_at_exit);
  write_all(enter_bytes, sizeof enter_bytes - 1, true);
  return true;
}

void console_tty_close() {
  give_back();
  if (tty >= 0) close(tty);
  tty = -1;
}

int console_tty_fd() { return tty; }

void console_tty_size(int* width, int* height) {
  winsize size{};
  // A width of zero counts as unknown, and both numbers then fall back together to 80 by 24.
  const bool known = tty >= 0 && ioctl(tty, TIOCGWINSZ, &size) == 0 && size.ws_col > 0;
  *width = known ? size.ws_col : 80;
  *height = known ? size.ws_row : 24;
}

bool console_tty_write(const std::string& bytes) {
  return write_all(bytes.data(), bytes.size(), true);
}

bool console_tty_hung_up() { return hung_up != 0; }

void console_block_signals(sigset_t* waiting_mask) {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) sigaddset(&blocked, signo);
  sigprocmask(SIG_BLOCK, &blocked, waiting_mask);
  wait_mask = *waiting_mask;
}

void console_take_pending_signals() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signo);
  const timespec now{0, 0};
  const int signo = sigtimedwait(&ending, nullptr, &now);
  // The first ending signal stays the one reported; a later one taken here does not replace it.
  if (signo > 0 && stop_signal == 0) stop_signal = signo;
}

int console_stop_signal() { return stop_signal; }

bool console_take_resize() {
  // No resize can be lost between the read and the clearing as long as SIGWINCH is blocked outside
  // the waits.
  const bool was = resized != 0;
  resized = 0;
  return was;
}

}  // namespace korvel

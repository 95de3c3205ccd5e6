/*
 * Takes over the controlling terminal for a full-screen program and gives it back on close, at
 * exit or on a fatal signal. Opening saves the settings, installs the signal handlers, turns off
 * line input and echo, and switches to the alternate screen. The stop and resize handlers just set
 * flags, which the caller polls. The descriptor and the saved settings are shared by all of this,
 * and a descriptor of -1 means there is nothing to give back.
 */
#include "console/console_tty.h"

#include <fcntl.h>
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

void write_all(const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t n = write(tty, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: only write and tcsetattr.
void give_back() {
  if (tty < 0) return;
  write_all(leave_bytes, sizeof leave_bytes - 1);
  tcsetattr(tty, TCSAFLUSH, &saved);
}

void on_stop(int signo) { stop_signal = signo; }
void on_resize(int) { resized = 1; }

void on_fatal(int signo) {
  give_back();
  // The signal stays blocked while its handler runs, so the raise takes effect on return, with the
  // default action.
  signal(signo, SIG_DFL);
  raise(signo);
}

void install_handlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_stop;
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
  // The settings must be saved before install_handlers, because on_fatal restores from them.
  if (tty < 0 || tcgetattr(tty, &saved) != 0) {
    if (tty >= 0) close(tty);
    tty = -1;
    return false;
  }
  install_handlers();
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  // With both at 0 a read returns at once, giving 0 when no byte waits, so a caller can read until
  // the input is drained.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(tty, TCSAFLUSH, &raw);
  // The exit hook may run after an explicit close; the descriptor is -1 by then and the second
  // close does nothing.
  std::atexit(give_back_at_exit);
  write_all(enter_bytes, sizeof enter_bytes - 1);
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
  const bool known = tty >= 0 && ioctl(tty, TIOCGWINSZ, &size) == 0 && size.ws_col > 0;
  *width = known ? size.ws_col : 80;
  *height = known ? size.ws_row : 24;
}

bool console_tty_write(const std::string& bytes) {
  write_all(bytes.data(), bytes.size());
  return true;
}

int console_stop_signal() { return stop_signal; }

bool console_take_resize() {
  const bool was = resized != 0;
  resized = 0;
  return was;
}

}  // namespace korvel

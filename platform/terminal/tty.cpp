#include "platform/terminal/tty.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/pc_state.h"
#include "screen/palette.h"

namespace korvel {
namespace {

TerminalHostState host_state;

// Everything the handlers touch: flags, and what the fatal handler needs to
// give the terminal back without help.
volatile sig_atomic_t stop_signal = 0;
volatile sig_atomic_t resize_pending = 0;
volatile sig_atomic_t suspend_pending = 0;
volatile sig_atomic_t continue_pending = 0;
volatile sig_atomic_t terminal_taken = 0;
volatile sig_atomic_t child_has_terminal = 0;
int signal_tty = -1;
termios signal_saved{};
int wake_pipe[2] = {-1, -1};

// CAN first: a frame cut off inside an escape sequence must not swallow
// these.
constexpr char give_back_bytes[] =
    "\x18\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?7h\x1b[?"
    "1049l";
// Autowrap off: a glyph in the last column must never push the screen on.
// Newline mode off: a line feed moves straight down, without a return.
constexpr char take_bytes[] = "\x1b[?1049h\x1b[?7l\x1b[20l";
constexpr char mouse_on_bytes[] = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";

void wake() {
  if (wake_pipe[1] >= 0) {
    char byte = 0;
    ssize_t ignored = write(wake_pipe[1], &byte, 1);
    (void)ignored;
  }
}

// Only async-signal-safe calls from here on to the end of the handlers.
// The terminal is non-blocking and the modes change at once: a terminal that
// stopped reading cannot hold the program here.
void restore_from_handler() {
  if (terminal_taken == 0 || signal_tty < 0) return;
  ssize_t ignored = write(signal_tty, give_back_bytes, sizeof give_back_bytes - 1);
  (void)ignored;
  tcsetattr(signal_tty, TCSANOW, &signal_saved);
  terminal_taken = 0;
}

// The signal's own default action, from inside its handler (where the
// signal is blocked until the handler returns).
void raise_default(int signo) {
  signal(signo, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signo);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signo);
}

void die_by(int signo) {
  restore_from_handler();
  raise_default(signo);
}

void on_fatal_signal(int signo) {
  int saved_errno = errno;
  die_by(signo);
  errno = saved_errno;
}

// The show ends as if by Esc; a second request while it has not ended yet
// ends the program at once.
void on_stop_signal(int signo) {
  int saved_errno = errno;
  if (stop_signal != 0) die_by(signo);
  stop_signal = signo;
  wake();
  errno = saved_errno;
}

void install(int signo, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked write or poll returns to look at the flags
  sigaction(signo, &action, nullptr);
}

void on_suspend_signal(int signo) {
  int saved_errno = errno;
  if (child_has_terminal != 0) return;
  if (terminal_taken == 0) {
    // Not in the show (at the prompt, say): stop as any program would.
    raise_default(signo);
    install(signo, on_suspend_signal);
  } else {
    suspend_pending = 1;
    wake();
  }
  errno = saved_errno;
}

void on_flag_signal(int signo) {
  int saved_errno = errno;
  if (signo == SIGWINCH) resize_pending = 1;
  if (signo == SIGCONT) continue_pending = 1;
  wake();
  errno = saved_errno;
}

void install_handlers() {
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) install(signo, on_stop_signal);
  for (int signo : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT}) {
    install(signo, on_fatal_signal);
  }
  install(SIGTSTP, on_suspend_signal);
  install(SIGWINCH, on_flag_signal);
  install(SIGCONT, on_flag_signal);
}

void give_back_at_exit() {
  if (host_state.taken) give_terminal_back();
}

void read_size(TerminalHostState& h) {
  winsize size{};
  bool known = ioctl(h.tty, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
  h.caps.columns = known ? size.ws_col : screen_columns;
  h.caps.rows = known ? size.ws_row : screen_rows;
  for (const TerminalTap& tap : h.taps) {
    if (tap.size != nullptr) tap.size(h.caps.columns, h.caps.rows);
  }
}

termios raw_mode(const termios& cooked) {
  termios raw = cooked;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // ISIG stays: Ctrl-C, Ctrl-Z and Ctrl-\ arrive as signals.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  return raw;
}

void suspend() {
  TerminalHostState& h = host_state;
  bool was_taken = h.taken;
  if (was_taken) give_terminal_back();
  raise(SIGSTOP);
  continue_pending = 0;
  if (was_taken) take_terminal();
}

}  // namespace

TerminalHostState& terminal_host() { return host_state; }

void forget_what_is_shown() {
  host_state.view = TerminalView{};
  host_state.last_frame_valid = false;
  host_state.found_empty_us = -1;
}

// The signal flags are part of the record: a stop asked for in one test must
// not end the next.
void reset_terminal_host() {
  if (host_state.epoll_fd >= 0) close(host_state.epoll_fd);
  host_state = TerminalHostState{};
  stop_signal = 0;
  resize_pending = 0;
  suspend_pending = 0;
  continue_pending = 0;
}

std::int64_t monotonic_now_us() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

void take_terminal() {
  TerminalHostState& h = host_state;
  if (h.tty < 0) return;
  termios raw = raw_mode(h.saved);
  tcsetattr(h.tty, TCSANOW, &raw);
  std::string bytes = take_bytes;
  if (h.options.mouse) bytes += mouse_on_bytes;
  h.taken = true;
  terminal_taken = 1;
  h.control_gave_up = false;
  h.framed = false;
  send_control(bytes, control_deadline_ms);
  // The first answer tells whether the terminal answers at all; the first
  // frame goes out without waiting for it.
  send_status_request(monotonic_now_us());
  read_size(h);
  forget_what_is_shown();
}

void give_terminal_back() {
  TerminalHostState& h = host_state;
  if (!h.taken) return;
  // What was not written yet is given up first: the answer waited for is
  // then only that of what already went.
  drop_output();
  settle_answer();
  send_control(give_back_bytes, control_deadline_ms);
  tcsetattr(h.tty, TCSANOW, &h.saved);
  h.taken = false;
  terminal_taken = 0;
  forget_what_is_shown();
}

bool handle_signals() {
  TerminalHostState& h = host_state;
  bool repaint = false;
  if (suspend_pending != 0) {
    suspend_pending = 0;
    suspend();
    repaint = true;
  }
  if (continue_pending != 0) {
    // Stopped and continued from outside: whatever ran meanwhile may have
    // changed the modes and the screen.
    continue_pending = 0;
    if (h.taken) take_terminal();
    repaint = true;
  }
  if (resize_pending != 0) {
    resize_pending = 0;
    if (h.taken) read_size(h);
    forget_what_is_shown();
    repaint = true;
  }
  return repaint && h.taken;
}

int stop_signal_number() { return stop_signal; }

void request_stop(int signo) {
  if (stop_signal == 0) stop_signal = signo;
}

void mark_child_has_terminal(bool yes) {
  child_has_terminal = yes ? 1 : 0;
  // A Ctrl-Z typed in the child was the child's to act on.
  if (!yes) suspend_pending = 0;
}

int wake_fd() { return wake_pipe[0]; }

void drain_wake_fd() {
  char buffer[64];
  while (read(wake_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

void terminal_host_add_tap(const TerminalTap& tap) { host_state.taps.push_back(tap); }

bool terminal_host_open(const TerminalOptions& options) {
  // Non-blocking: this open file is korvel's own, so the user's shell keeps
  // its blocking standard files.
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  TerminalHostState& h = host_state;
  if (tcgetattr(fd, &h.saved) != 0 || pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    close(fd);
    return false;
  }
  h.tty = fd;
  h.options = options;
  h.depth = choose_color_depth(options.colors, std::getenv("COLORTERM"), std::getenv("TERM"));
  h.caps.depth = h.depth;
  read_terminal_caps(h);
  signal_tty = fd;
  signal_saved = h.saved;
  install_handlers();
  std::atexit(give_back_at_exit);
  if (!options.mouse) pc_state().mouse.installed = false;
  return true;
}

}  // namespace korvel

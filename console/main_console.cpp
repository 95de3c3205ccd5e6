// korvel-console: the presenter's view of a show started with --console.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "console/console_options.h"
#include "console/console_protocol.h"
#include "console/console_tty.h"
#include "console/console_view.h"
#include "console/notes.h"
#include "console/slide_preview.h"
#include "platform/key_codes.h"
#include "terminal_codec/input_decoder.h"
#include "text/shown_safely.h"

namespace korvel {

namespace {

// A slide line carries a path of up to 4096 bytes, each escaped to 4.
constexpr std::size_t message_limit = 20'000;
constexpr int hello_timeout_ms = 5000;
constexpr int exit_failure = 1;

struct ConsoleRun {
  int socket_fd = -1;
  LineReader reader;
  ConsoleShow show;
  InputDecoder decoder;
  std::vector<InputEvent> events;
  std::vector<std::string> shown;    // the screen as last drawn
  std::string previewed;             // the next slide the preview is of
  std::vector<std::string> preview;  // its rows; empty when it does not load
  bool quit = false;
  bool lost = false;
  bool refused = false;  // the show has a console already
};

// The one time base for the show's start, the elapsed time and the key decoder; setting the system
// clock does not move it.
std::int64_t monotonic_us() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

int seconds_of_day() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// Uses the wall clock, because the Clock row changes on its seconds. The result runs from 1 to
// 1000: 250 ms into a second it is 750, and exactly on a second it is 1000.
int ms_to_next_second() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int>(1000 - ts.tv_nsec / 1'000'000);
}

int connect_to(const std::string& path, std::string* error) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    return fd;
  }
  *error = "cannot reach a show at " + shown_safely(path) + ": " + std::strerror(errno);
  if (fd >= 0) close(fd);
  return -1;
}

// False when the show has nothing more to say (it ended or went away).
bool read_show(ConsoleRun& run) {
  char buffer[4096];
  const ssize_t n = read(run.socket_fd, buffer, sizeof buffer);
  // An interrupted read says nothing about the stream, so the caller carries on.
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) {
    // Before the hello a closed stream is not counted as lost; wait_for_hello reports that case
    // itself.
    run.lost = !run.show.ended && run.show.joined;
    return false;
  }
  feed_lines(run.reader, buffer, static_cast<std::size_t>(n));
  std::string line;
  // Takes every complete line now, because poll reports bytes in the socket and not lines already
  // held by the reader.
  while (take_line(run.reader, message_limit, &line)) {
    const ShowMessage message = parse_show_message(line);
    apply_show_message(run.show, message, monotonic_us());
    // Must follow apply_show_message, which sets the new path and clears the old notes.
    if (message.kind == ShowMessageKind::slide) run.show.notes = read_notes(run.show.path);
    // The assignment yields true and the negation makes the return value false, so refused is set
    // and reading stops in one step.
    if (message.kind == ShowMessageKind::busy) return !(run.refused = true);
  }
  return !run.show.ended && !run.reader.overflow;
}

bool wait_for_hello(ConsoleRun& run, std::string* error) {
  pollfd fd{run.socket_fd, POLLIN, 0};
  while (!run.show.joined) {
    // The timeout starts afresh with each poll, so messages that come before the hello extend the
    // wait.
    if (poll(&fd, 1, hello_timeout_ms) <= 0 || !read_show(run)) break;
  }
  // Looks at joined again after a break, as one read may bring the hello and the end together;
  // that still counts as having joined.
  if (run.show.joined) return true;
  *error =
      run.refused ? "the show has a console already; only one may join" : "the show did not answer";
  return false;
}

void send_line(ConsoleRun& run, const std::string& line) {
  // The show reads at once; a show that is gone shows as the end of its stream.
  send(run.socket_fd, line.data(), line.size(), MSG_NOSIGNAL);
}

void go_to(ConsoleRun& run, int slide) {
  if (slide >= 1 && slide <= run.show.count) send_line(run, goto_line(slide));
}

// The list of slides (g): Up and Down choose, Enter goes, Esc or g closes.
bool press_in_list(ConsoleRun& run, KeyCode code) {
  ConsoleShow& show = run.show;
  const int count = static_cast<int>(show.entries.size());
  if (code == keys::up) show.picked = std::max(show.picked - 1, 1);
  if (code == keys::down) show.picked = std::min(show.picked + 1, std::max(count, 1));
  if (code == keys::page_up) show.picked = std::max(show.picked - 10, 1);
  if (code == keys::page_down) show.picked = std::min(show.picked + 10, std::max(count, 1));
  if (code == keys::enter) go_to(run, show.picked);
  if (code == keys::enter || code == keys::escape || code == 'g' || code == 'G')
    show.picking = false;
  return code != 'q' && code != 'Q';
}

void open_list(ConsoleRun& run) {
  ConsoleShow& show = run.show;
  show.picking = true;
  show.typed.clear();
  show.picked = std::clamp(show.index, 1, std::max(static_cast<int>(show.entries.size()), 1));
  show.titles.clear();
  for (const std::string& path : show.entries) show.titles.push_back(slide_title(path));
}

void press(ConsoleRun& run, KeyCode code) {
  if (run.show.picking && press_in_list(run, code)) return;
  if (code == 'q' || code == 'Q') run.quit = true;
  std::string& typed = run.show.typed;
  if (code >= '0' && code <= '9') {
    if (typed.size() < 2) typed += static_cast<char>(code);
    return;
  }
  if (code == keys::enter && !typed.empty()) go_to(run, std::stoi(typed));
  if (code == keys::enter || code == keys::escape || code == keys::backspace) typed.clear();
  if (code == 'g' || code == 'G') open_list(run);
  const char* name = console_key_name(code);
  if (name == nullptr) return;
  send_line(run, key_line(name));
}

// Needs to be called even when no bytes wait: decode_idle settles an escape byte that may be a key
// by itself or the start of a longer sequence.
void read_keys(ConsoleRun& run, bool bytes_waiting) {
  const std::int64_t now = monotonic_us();
  run.events.clear();
  std::uint8_t buffer[256];
  ssize_t n = 0;
  // Ends on the 0 that a read gives when the terminal has no more input, thanks to the VMIN and
  // VTIME set at opening.
  while (bytes_waiting && (n = read(console_tty_fd(), buffer, sizeof buffer)) > 0) {
    decode_input(run.decoder, buffer, static_cast<std::size_t>(n), now, run.events);
  }
  decode_idle(run.decoder, now, escape_timeout_us, run.events);
  for (const InputEvent& event : run.events) {
    if (event.kind == InputKind::key) press(run, event.key);
  }
}

// The next slide as the show will draw it, made again when the next slide
// changes (or the slide is told again: its files may have been saved).
void update_preview(ConsoleRun& run) {
  const std::string key = run.show.next_path + "\n" + std::to_string(run.show.index);
  if (key == run.previewed) return;
  run.previewed = key;
  run.preview.clear();
  Screen screen;
  std::string why;
  if (!run.show.next_path.empty() && preview_screen(run.show.next_path, screen, why))
    run.preview = preview_rows(screen);
}

// With 80 columns and room to spare (the notes keep at least 4 rows), the
// preview stands under the notes, above the keys.
constexpr int preview_height = 1 + preview_rows_count;
bool preview_fits(int width, int height) { return width >= 80 && height >= 11 + preview_height; }

void draw(ConsoleRun& run) {
  int width = 80, height = 24;
  console_tty_size(&width, &height);
  const std::int64_t now = monotonic_us();
  const bool with_preview = preview_fits(width, height) && run.show.index > 0;
  if (with_preview) update_preview(run);
  std::vector<std::string> screen = console_screen(
      run.show, width, with_preview ? height - preview_height : height, now, seconds_of_day());
  if (with_preview && screen.size() >= 2) {
    std::vector<std::string> rows = {"Next slide:"};
    if (run.preview.empty()) rows.push_back("(the next slide does not load)");
    rows.insert(rows.end(), run.preview.begin(), run.preview.end());
    rows.resize(static_cast<std::size_t>(preview_height));
    screen.insert(screen.end() - 2, rows.begin(), rows.end());
  }
  // The time left turns yellow in its last two minutes and red when over.
  const TimeLeft left = time_left(run.show, now);
  const std::size_t times = static_cast<std::size_t>(times_row(run.show));
  if ((left == TimeLeft::last_minutes || left == TimeLeft::over) && times < screen.size())
    screen[times] =
        (left == TimeLeft::over ? "\x1b[1;31m" : "\x1b[1;33m") + screen[times] + "\x1b[m";
  if (screen == run.shown) return;
  std::string bytes;
  for (std::size_t row = 0; row < screen.size(); ++row) {
    bytes += "\x1b[" + std::to_string(row + 1) + ";1H" + screen[row] + "\x1b[K";
  }
  bytes += "\x1b[J";
  // A frame the terminal did not take whole is drawn whole again next time.
  if (console_tty_write(bytes)) {
    run.shown = std::move(screen);
  } else {
    run.shown.clear();
  }
}

int wait_timeout(const ConsoleRun& run) {
  const std::int64_t esc = decoder_deadline(run.decoder, escape_timeout_us);
  int timeout = ms_to_next_second();
  // Division drops part of a millisecond, so one is added to avoid waking before the deadline:
  // 12,300 us ahead gives 13 ms. A deadline already past ends up as 0 below, and a negative one
  // means no escape is pending.
  if (esc >= 0) timeout = std::min(timeout, static_cast<int>((esc - monotonic_us()) / 1000 + 1));
  return std::max(timeout, 0);
}

// Signals are blocked but during the wait, so none can come between a look
// at the flags and the sleep.
int run_console(ConsoleRun& run, const sigset_t& waiting_mask) {
  bool hung_up = false;
  while (!run.quit && console_stop_signal() == 0) {
    if (console_take_resize()) run.shown.clear();
    draw(run);
    pollfd fds[2] = {{run.socket_fd, POLLIN, 0}, {console_tty_fd(), POLLIN, 0}};
    const int timeout = wait_timeout(run);
    const timespec ts{timeout / 1000, static_cast<long>(timeout % 1000) * 1'000'000};
    const int ready = ppoll(fds, 2, &ts, &waiting_mask);
    console_take_pending_signals();
    if (ready < 0 || console_stop_signal() != 0) continue;
    // A terminal that hung up stays ready to read nothing: it ends the console.
    if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 || console_tty_hung_up()) {
      hung_up = true;
      break;
    }
    if (fds[0].revents != 0 && !read_show(run)) break;
    read_keys(run, fds[1].revents != 0);
  }
  // Closing the socket frees the show's console place at once.
  close(run.socket_fd);
  console_tty_close();
  if (console_stop_signal() != 0) return 128 + console_stop_signal();
  if (hung_up) return 128 + SIGHUP;
  if (run.lost) std::fputs("korvel-console: the show went away without ending\n", stderr);
  return run.lost || run.reader.overflow ? exit_failure : 0;
}

}  // namespace

int console_main(int argc, char** argv) {
  ConsoleOptions options;
  std::string path, error;
  int status = 0;
  const ParseResult parsed = parse_console_options(argc, argv, options, &error);
  if (!answer_parse(parsed, console_usage(), "korvel-console", error, &status)) return status;
  ConsoleRun run;
  run.show.duration_us = std::int64_t{options.duration_minutes} * 60'000'000;
  if (!console_socket_path(options.words[0], std::getenv("XDG_RUNTIME_DIR"), &path, &error) ||
      (run.socket_fd = connect_to(path, &error)) < 0 || !wait_for_hello(run, &error)) {
    std::fprintf(stderr, "korvel-console: %s\n", error.c_str());
    return exit_failure;
  }
  sigset_t waiting_mask;
  console_block_signals(&waiting_mask);
  if (!console_tty_open()) {
    std::fputs("korvel-console: no terminal to show the console on (/dev/tty)\n", stderr);
    return 2;
  }
  return run_console(run, waiting_mask);
}

}  // namespace korvel

int main(int argc, char** argv) { return korvel::console_main(argc, argv); }

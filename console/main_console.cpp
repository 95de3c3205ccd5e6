// korvel-console: the presenter's view of a show started with --console.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "console/console_tty.h"
#include "console/console_view.h"
#include "console/notes.h"
#include "console/console_protocol.h"
#include "platform/terminal/codec/input_decoder.h"
#include "show/version.h"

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
  std::vector<std::string> shown;  // the screen as last drawn
  bool quit = false;
  bool lost = false;
  bool refused = false;  // the show has a console already
};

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
  *error = "cannot reach a show at " + path + ": " + std::strerror(errno);
  if (fd >= 0) close(fd);
  return -1;
}

// False when the show has nothing more to say (it ended or went away).
bool read_show(ConsoleRun& run) {
  char buffer[4096];
  const ssize_t n = read(run.socket_fd, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) {
    run.lost = !run.show.ended && run.show.joined;
    return false;
  }
  feed_lines(run.reader, buffer, static_cast<std::size_t>(n));
  std::string line;
  while (take_line(run.reader, message_limit, &line)) {
    const ShowMessage message = parse_show_message(line);
    apply_show_message(run.show, message, monotonic_us());
    if (message.kind == ShowMessageKind::slide) run.show.notes = read_notes(run.show.path);
    if (message.kind == ShowMessageKind::busy) return !(run.refused = true);
  }
  return !run.show.ended && !run.reader.overflow;
}

bool wait_for_hello(ConsoleRun& run, std::string* error) {
  pollfd fd{run.socket_fd, POLLIN, 0};
  while (!run.show.joined) {
    if (poll(&fd, 1, hello_timeout_ms) <= 0 || !read_show(run)) break;
  }
  if (run.show.joined) return true;
  *error =
      run.refused ? "the show has a console already; only one may join" : "the show did not answer";
  return false;
}

void press(ConsoleRun& run, KeyCode code) {
  if (code == 'q' || code == 'Q') run.quit = true;
  const char* name = console_key_name(code);
  if (name == nullptr) return;
  const std::string line = key_line(name);
  // The show reads at once; a show that is gone shows as the end of its stream.
  send(run.socket_fd, line.data(), line.size(), MSG_NOSIGNAL);
}

void read_keys(ConsoleRun& run, bool bytes_waiting) {
  const std::int64_t now = monotonic_us();
  run.events.clear();
  std::uint8_t buffer[256];
  ssize_t n = 0;
  while (bytes_waiting && (n = read(console_tty_fd(), buffer, sizeof buffer)) > 0) {
    decode_input(run.decoder, buffer, static_cast<std::size_t>(n), now, run.events);
  }
  decode_idle(run.decoder, now, escape_timeout_us, run.events);
  for (const InputEvent& event : run.events) {
    if (event.kind == InputKind::key) press(run, event.key);
  }
}

void draw(ConsoleRun& run) {
  int width = 80, height = 24;
  console_tty_size(&width, &height);
  std::vector<std::string> screen =
      console_screen(run.show, width, height, monotonic_us(), seconds_of_day());
  if (screen == run.shown) return;
  std::string bytes;
  for (std::size_t row = 0; row < screen.size(); ++row) {
    bytes += "\x1b[" + std::to_string(row + 1) + ";1H" + screen[row] + "\x1b[K";
  }
  bytes += "\x1b[J";
  console_tty_write(bytes);
  run.shown = std::move(screen);
}

int wait_timeout(const ConsoleRun& run) {
  const std::int64_t esc = decoder_deadline(run.decoder, escape_timeout_us);
  int timeout = ms_to_next_second();
  if (esc >= 0) timeout = std::min(timeout, static_cast<int>((esc - monotonic_us()) / 1000 + 1));
  return std::max(timeout, 0);
}

// Signals are blocked but during the wait, so none can come between a look
// at the flags and the sleep.
int run_console(ConsoleRun& run, const sigset_t& waiting_mask) {
  while (!run.quit && console_stop_signal() == 0) {
    if (console_take_resize()) run.shown.clear();
    draw(run);
    pollfd fds[2] = {{run.socket_fd, POLLIN, 0}, {console_tty_fd(), POLLIN, 0}};
    const int timeout = wait_timeout(run);
    const timespec ts{timeout / 1000, static_cast<long>(timeout % 1000) * 1'000'000};
    if (ppoll(fds, 2, &ts, &waiting_mask) < 0) continue;
    if (fds[0].revents != 0 && !read_show(run)) break;
    read_keys(run, fds[1].revents != 0);
  }
  console_tty_close();
  if (console_stop_signal() != 0) return 128 + console_stop_signal();
  if (run.lost) std::fputs("korvel-console: the show went away without ending\n", stderr);
  return run.lost || run.reader.overflow ? exit_failure : 0;
}

constexpr char usage[] =
    "Usage: korvel-console SOCKET\n"
    "       korvel-console --help | --version\n"
    "Show the presenter's view of the show started with `korvel --console SOCKET`:\n"
    "the slide, the next slide, the page, the speaker notes (NAME.NOTES), the time.\n"
    "F5, F6, PgUp, PgDn, Home, End and F9 act on the show; q leaves the console.\n"
    "SOCKET is a path, or a name in $XDG_RUNTIME_DIR.\n";

}  // namespace

int console_main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0)) {
    std::fputs(version_text_of("korvel-console").c_str(), stdout);
    return 0;
  }
  int option = 0;
  for (int i = 1; i < argc && option == 0; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (argv[i][0] == '-' && argv[i][1] != 0) option = i;
  }
  if (argc != 2 || option != 0) {
    if (option != 0) {
      std::fprintf(stderr, "korvel-console: unknown option '%s'\n", argv[option]);
    } else {
      std::fputs(argc < 2 ? "korvel-console: give the SOCKET of a show\n"
                          : "korvel-console: give one SOCKET, not more\n",
                 stderr);
    }
    std::fputs("Try 'korvel-console --help' for more information.\n", stderr);
    return 2;
  }
  std::string path, error;
  ConsoleRun run;
  if (!console_socket_path(argv[1], std::getenv("XDG_RUNTIME_DIR"), &path, &error) ||
      (run.socket_fd = connect_to(path, &error)) < 0 || !wait_for_hello(run, &error)) {
    std::fprintf(stderr, "korvel-console: %s\n", error.c_str());
    return exit_failure;
  }
  sigset_t blocked, waiting_mask;
  sigemptyset(&blocked);
  for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) sigaddset(&blocked, signo);
  sigprocmask(SIG_BLOCK, &blocked, &waiting_mask);
  if (!console_tty_open()) {
    std::fputs("korvel-console: no terminal to show the console on (/dev/tty)\n", stderr);
    return 2;
  }
  return run_console(run, waiting_mask);
}

}  // namespace korvel

int main(int argc, char** argv) { return korvel::console_main(argc, argv); }

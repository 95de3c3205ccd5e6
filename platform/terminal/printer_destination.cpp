// The terminal host's printer: a file or device appended to, or a command
// reading the bytes on its standard input. A printer that stops taking bytes must never hold
// up the show, so every write is non-blocking with a short, bounded wait.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/pc.h"
#include "platform/terminal/child_process.h"
#include "text/shown_safely.h"

extern char** environ;

namespace korvel {

namespace {

struct PrinterState {
  int fd = -1;
  pid_t child = -1;
  // A printer command starts with the first byte of a job, so a show that
  // never prints never starts it (lp would queue an empty job).
  std::vector<std::string> command;
  bool command_failed = false;    // could not start; tried again next job
  bool stalled = false;           // the job's time is up: its other bytes are dropped
  std::int64_t job_ends_ms = -1;  // the listing's one budget runs out then; -1: no job
  std::string destination;        // the file given, for the trouble report
  int open_error = 0;             // errno of opening it
  bool dropped = false;           // a byte came with nowhere to go
};

PrinterState printer;

// One budget for a whole listing, its writes and the end of a printer
// command together: a printer however slow never holds the show longer.
constexpr int job_budget_ms = 1000;
constexpr int stall_slice_ms = 50;
// A command still running when the budget is spent is asked to end, then
// made to; each step waits this long for it.
constexpr int end_grace_ms = 100;

std::int64_t host_ms() { return host_monotonic_us() / 1000; }

std::vector<std::string> split_blanks(const char* text) {
  std::vector<std::string> words;
  std::string word;
  for (const char* p = text;; ++p) {
    if (*p == ' ' || *p == '\t' || *p == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*p == '\0') return words;
    } else {
      word += *p;
    }
  }
}

bool on_path(const char* name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = end > start ? dirs.substr(start, end - start) : std::string(".");
    candidate.push_back('/');
    candidate.append(name);
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// The command's own output would land on the show's screen; it goes nowhere.
void start_command(const std::vector<std::string>& words) {
  if (words.empty()) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attributes;
  child_spawn_attributes(attributes, true);
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(fds[0]);
  if (failed != 0) {
    close(fds[1]);
    printer.command_failed = true;
    return;
  }
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  printer.fd = fds[1];
  printer.child = pid;
}

// True when the destination can take a byte again within the budget.
bool wait_writable() {
  for (;;) {
    if (stop_requested() != 0) return false;
    const std::int64_t left = printer.job_ends_ms - host_ms();
    if (left <= 0) return false;
    pollfd p{printer.fd, POLLOUT, 0};
    const int slice = static_cast<int>(std::min<std::int64_t>(left, stall_slice_ms));
    if (poll(&p, 1, slice) > 0) return true;
  }
}

// True when the child has ended by the time given, and is reaped.
bool reaped_by(std::int64_t give_up_ms) {
  int status = 0;
  for (;;) {
    const pid_t got = waitpid(printer.child, &status, WNOHANG);
    if (got == printer.child || (got < 0 && errno != EINTR)) return true;
    if (host_ms() >= give_up_ms) return false;
    timespec pause{0, 5'000'000};
    nanosleep(&pause, nullptr);
  }
}

// The command has what is left of the budget to end by itself; then its
// process group (its own) gets SIGTERM, then SIGKILL. It is never left
// running behind the show.
void end_child() {
  if (printer.child < 0) return;
  const std::int64_t budget_end = std::max(printer.job_ends_ms, host_ms());
  if (!reaped_by(budget_end)) {
    kill(-printer.child, SIGTERM);
    if (!reaped_by(host_ms() + end_grace_ms)) {
      kill(-printer.child, SIGKILL);
      reaped_by(host_ms() + end_grace_ms);
    }
  }
  printer.child = -1;
}

}  // namespace

void host_printer_open(const char* dest) {
  host_printer_close();
  // A printer command that ends early must not end the show.
  std::signal(SIGPIPE, SIG_IGN);
  if (dest == nullptr) {
    if (on_path("lp")) printer.command = {"lp", "-o", "raw"};
    return;
  }
  if (dest[0] == '|') {
    printer.command = split_blanks(dest + 1);
    return;
  }
  printer.fd = open(dest, O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0644);
  printer.destination = dest;
  if (printer.fd < 0) printer.open_error = errno;
}

std::string host_printer_trouble() {
  if (!printer.dropped) return "";
  if (printer.open_error != 0) {
    return shown_safely(printer.destination) +
           ": nothing printed: " + std::strerror(printer.open_error);
  }
  return "F8: nothing printed: lp is not installed (--printer names a file or a command)";
}

void host_printer_end_job() {
  if (!printer.command.empty()) {
    if (printer.fd >= 0) close(printer.fd);
    printer.fd = -1;
    end_child();
    printer.command_failed = false;
  }
  printer.stalled = false;
  printer.job_ends_ms = -1;
}

void host_printer_close() {
  host_printer_end_job();
  if (printer.fd >= 0) close(printer.fd);
  printer = PrinterState{};
}

void host_printer_write(std::uint8_t byte) {
  if (printer.job_ends_ms < 0) printer.job_ends_ms = host_ms() + job_budget_ms;
  if (printer.fd < 0 && !printer.command.empty() && !printer.command_failed) {
    start_command(printer.command);
  }
  if (printer.fd < 0 && printer.command.empty()) printer.dropped = true;
  while (printer.fd >= 0 && !printer.stalled) {
    const ssize_t n = write(printer.fd, &byte, 1);
    if (n == 1) return;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (wait_writable()) continue;
      // A stop only drops what the printer cannot take at once.
      if (stop_requested() == 0) printer.stalled = true;
    }
    return;  // any other failure drops the byte
  }
}

}  // namespace korvel

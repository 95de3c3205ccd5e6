// The virtual host's printer: a file the user named, appended to, or nowhere.
// It never starts a printer command, and a file that stops taking bytes (a
// FIFO nobody drains) loses them at once, so it never holds up a run.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/host.h"

namespace korvel {

namespace {

int printer_fd = -1;

}  // namespace

void host_printer_open(const char* dest) {
  host_printer_close();
  if (dest == nullptr || dest[0] == '|') return;
  // A FIFO whose reader went away must not end the run.
  std::signal(SIGPIPE, SIG_IGN);
  printer_fd = open(dest, O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0644);
}

void host_printer_write(std::uint8_t byte) {
  if (printer_fd < 0) return;
  while (write(printer_fd, &byte, 1) < 0 && errno == EINTR) {
  }
}

void host_printer_end_job() {}

std::string host_printer_trouble() { return ""; }

void host_printer_close() {
  if (printer_fd >= 0) close(printer_fd);
  printer_fd = -1;
}

}  // namespace korvel

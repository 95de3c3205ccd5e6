/*
 * Saves a captured text screen as three files sharing one base path: raw cells, UTF-8 text and a
 * word for the blink mode. Each goes through write_file, and the first failure ends the set,
 * leaving files already written in place. The folder must exist by then; make_snapshot_folder
 * creates it.
 */
#include "platform/virtual/snapshot_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/terminal/codec/cp437.h"

namespace korvel {

namespace {

bool write_file(const std::string& path, const void* data, std::size_t size, std::string& error) {
  // With O_NONBLOCK, a FIFO that has no reader fails here instead of hanging the run.
  const int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  const char* bytes = static_cast<const char*>(data);
  while (ok && size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    }
  }
  // The message is built before close, which could overwrite errno.
  if (!ok) error = path + ": " + std::strerror(errno);
  // close can report a late write error; it counts unless an earlier one is already in the
  // message.
  if (fd >= 0 && close(fd) != 0 && ok) {
    error = path + ": " + std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace

bool write_snapshot_file(const std::string& path, const std::string& bytes, std::string& error) {
  return write_file(path, bytes.data(), bytes.size(), error);
}

std::string screen_text(const std::uint8_t* screen) {
  std::string text;
  for (int row = 0; row < screen_rows; ++row) {
    for (int column = 0; column < screen_columns; ++column) {
      // A cell is two bytes, character first: row 0, column 3 reads byte 6, and byte 7 is skipped.
      text += cp437_utf8(screen[2 * (row * screen_columns + column)]);
    }
    text += '\n';
  }
  return text;
}

bool make_snapshot_folder(const std::string& directory, std::string& error) {
  // Parent folders are not created.
  if (mkdir(directory.c_str(), 0777) == 0 || errno == EEXIST) return true;
  error = "cannot make " + directory + ": " + std::strerror(errno);
  return false;
}

const char* blink_mode_line(int blink_mode) { return blink_mode != 0 ? "blink\n" : "bright\n"; }

bool write_snapshot_files(const std::string& directory, const VirtualSnapshot& snapshot,
                          std::string& error) {
  const std::string base = directory + "/" + snapshot.name;
  if (!write_file(base + ".cells", snapshot.screen, screen_bytes, error)) return false;
  const std::string text = screen_text(snapshot.screen);
  if (!write_file(base + ".txt", text.data(), text.size(), error)) return false;
  const char* mode = blink_mode_line(snapshot.blink_mode);
  return write_file(base + ".mode", mode, std::strlen(mode), error);
}

}  // namespace korvel

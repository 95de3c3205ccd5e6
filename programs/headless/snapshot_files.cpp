#include "programs/headless/snapshot_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "screen/cp437.h"

namespace korvel {

namespace {

// A snapshot folder may hold what someone else planted: a symbolic link is
// never followed, a new name is made afresh (O_EXCL), and an old one is only
// rewritten when it is a plain file.
int open_snapshot(const std::string& path) {
  constexpr int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW;
  int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, 0644);
  if (fd >= 0 || errno != EEXIST) return fd;
  fd = open(path.c_str(), flags);
  struct stat info {};
  if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  if (fd >= 0 && ftruncate(fd, 0) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string refusal(const std::string& path) {
  if (errno == ELOOP) return path + ": is a symbolic link; snapshots are never written through one";
  if (errno == EINVAL) return path + ": is not a plain file";
  return path + ": " + std::strerror(errno);
}

bool write_file(const std::string& path, const void* data, std::size_t size, std::string& error) {
  const int fd = open_snapshot(path);
  if (fd < 0) {
    error = refusal(path);
    return false;
  }
  bool ok = true;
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
  if (!ok) error = path + ": " + std::strerror(errno);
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

std::string screen_text(const Screen& screen) {
  std::string text;
  for (int row = 0; row < screen_rows; ++row) {
    for (int column = 0; column < screen_columns; ++column) {
      text += cp437_utf8(screen.cells[2 * (row * screen_columns + column)]);
    }
    text += '\n';
  }
  return text;
}

bool make_snapshot_folder(const std::string& directory, std::string& error) {
  if (mkdir(directory.c_str(), 0777) == 0 || errno == EEXIST) return true;
  error = "cannot make " + directory + ": " + std::strerror(errno);
  return false;
}

const char* blink_mode_line(int blink_mode) { return blink_mode != 0 ? "blink\n" : "bright\n"; }

bool write_snapshot_files(const std::string& directory, const VirtualSnapshot& snapshot,
                          SnapshotKinds kinds, std::string& error) {
  const std::string base = directory + "/" + snapshot.name;
  if (kinds.cells) {
    const char* mode = blink_mode_line(snapshot.screen.blink_mode);
    if (!write_file(base + ".cells", snapshot.screen.cells.data(), screen_bytes, error) ||
        !write_file(base + ".mode", mode, std::strlen(mode), error))
      return false;
  }
  if (!kinds.txt) return true;
  const std::string text = screen_text(snapshot.screen);
  return write_file(base + ".txt", text.data(), text.size(), error);
}

namespace {

struct SnapshotWriting {
  std::string directory;
  SnapshotKinds kinds;
  std::string error;
};

SnapshotWriting writing;

void write_as_taken(const VirtualSnapshot& snapshot) {
  if (!writing.error.empty()) return;
  write_snapshot_files(writing.directory, snapshot, writing.kinds, writing.error);
}

}  // namespace

void write_snapshots_to(const std::string& directory, SnapshotKinds kinds, bool keep_them) {
  writing = SnapshotWriting{directory, kinds, ""};
  virtual_send_snapshots_to(write_as_taken, keep_them);
}

const std::string& snapshot_write_error() { return writing.error; }

}  // namespace korvel

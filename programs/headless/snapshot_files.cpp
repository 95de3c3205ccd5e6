#include "programs/headless/snapshot_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/pc.h"
#include "screen/cp437.h"

namespace korvel {

namespace {

// A snapshot folder may hold what someone else planted: a symbolic link is
// never followed, and an old name is only replaced when it is a plain file.
// A file is written whole beside its name and renamed into place, so a full
// disk leaves no part of one.
bool write_file(const std::string& path, const void* data, std::size_t size, std::string& error,
                const std::vector<std::string>& inputs = {}) {
  std::string why;
  if (replace_file(path, std::string_view(static_cast<const char*>(data), size), inputs, why))
    return true;
  error = path + ": " + why;
  return false;
}

}  // namespace

bool write_snapshot_file(const std::string& path, const std::string& bytes, std::string& error,
                         const std::vector<std::string>& inputs) {
  return write_file(path, bytes.data(), bytes.size(), error, inputs);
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

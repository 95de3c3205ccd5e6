/*
 * Keeps one readable-callback per descriptor, and a counter that moves with the list so callers
 * can notice changes.
 */
#include "platform/watched_files.h"

#include <algorithm>

namespace korvel {

namespace {

std::vector<WatchedFile> files;
std::uint32_t changes = 0;

}  // namespace

void watch_file(int fd, ReadableFn on_readable) {
  if (fd < 0 || on_readable == nullptr) return;
  // Replacing an entry raises the counter twice, once for the removal.
  unwatch_file(fd);
  files.push_back({fd, on_readable});
  ++changes;
}

void unwatch_file(int fd) {
  const auto gone =
      std::remove_if(files.begin(), files.end(), [fd](const WatchedFile& f) { return f.fd == fd; });
  if (gone == files.end()) return;
  files.erase(gone, files.end());
  ++changes;
}

const std::vector<WatchedFile>& watched_files() { return files; }

std::uint32_t watched_files_changes() { return changes; }

bool serve_watched_file(int fd) {
  for (const WatchedFile& f : files) {
    // Returning straight away matters: the callback may change the list, which would invalidate
    // this loop.
    if (f.fd == fd) return f.on_readable(fd);
  }
  return false;
}

void reset_watched_files() {
  files.clear();
  ++changes;
}

}  // namespace korvel

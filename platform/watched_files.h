// Files the host's event wait watches besides its own input: a feature (the
// presenter console's socket, say) hands in a descriptor and the function
// that takes what it has. Several may be watched at once. The host calls the
// function whenever the file is readable (or has hung up); it returns true
// when it put input into the machine (keys, say), which ends the wait for
// input as a key from the terminal would.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel {

using ReadableFn = bool (*)(int fd);

struct WatchedFile {
  int fd = -1;
  ReadableFn on_readable = nullptr;
};

// Watching a file already watched replaces its function. Unwatch a file
// before closing it.
void watch_file(int fd, ReadableFn on_readable);
void unwatch_file(int fd);

const std::vector<WatchedFile>& watched_files();
// Counts every watch and unwatch, so that a host's own set can follow.
std::uint32_t watched_files_changes();

// Runs the function of fd, if it is watched; its answer, false otherwise.
bool serve_watched_file(int fd);

void reset_watched_files();

}  // namespace korvel

// The terminal host follows the show's folders with one inotify descriptor,
// watched in the host's wait beside the terminal: a standing page costs no
// wake-up until a file there changes.
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/pc_state.h"
#include "platform/watched_files.h"

namespace korvel {

namespace {

struct FollowedFolder {
  int watch = -1;
  std::string folder;  // as given: "" or ending in '/'
};

struct FollowerState {
  int fd = -1;
  std::vector<FollowedFolder> folders;
};

FollowerState follower;

// A file written and closed, moved in or out, made or removed. A write still
// under way (IN_MODIFY) is left for its close.
constexpr std::uint32_t followed_events =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;

const std::string* folder_of(int watch) {
  for (const FollowedFolder& f : follower.folders) {
    if (f.watch == watch) return &f.folder;
  }
  return nullptr;
}

// One wake reads what is there (at most a few buffers) and tells each name.
bool read_changes(int fd) {
  bool told = false;
  for (int round = 0; round < 8; ++round) {
    alignas(inotify_event) char buffer[8192];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      const std::string* folder = folder_of(event->wd);
      if (folder == nullptr || event->len == 0 || (event->mask & IN_ISDIR) != 0) continue;
      note_file_changed(*folder + std::string(event->name, strnlen(event->name, event->len)));
      told = true;
    }
  }
  return told;
}

void stop_following() {
  if (follower.fd < 0) return;
  unwatch_file(follower.fd);
  close(follower.fd);
  follower = FollowerState{};
}

}  // namespace

bool host_follow_folders(const std::vector<std::string>& folders, std::string& why) {
  stop_following();
  follower.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (follower.fd < 0) {
    why = std::string("cannot follow the slides' files: ") + std::strerror(errno);
    return false;
  }
  for (const std::string& folder : folders) {
    const std::string path = folder.empty() ? "." : folder;
    const int watch = inotify_add_watch(follower.fd, path.c_str(), followed_events | IN_ONLYDIR);
    if (watch < 0) {
      why = "cannot follow " + path + ": " + std::strerror(errno);
      stop_following();
      return false;
    }
    follower.folders.push_back({watch, folder});
  }
  watch_file(follower.fd, read_changes);
  return true;
}

}  // namespace korvel

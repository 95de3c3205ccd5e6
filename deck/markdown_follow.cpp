// korvel --watch on a markdown deck: the deck's files are followed through
// inotify in the host's own event wait, and a saved edit converts the deck
// again into the folder the show follows.
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "deck/markdown_play.h"
#include "platform/watched_files.h"

namespace korvel::deck {
namespace {

namespace fs = std::filesystem;

struct FollowedDeck {
  std::string path;    // as given on the command line
  std::string folder;  // its folder, absolute
  int watch = -1;
};

struct Follower {
  int fd = -1;
  std::vector<FollowedDeck> decks;
};
Follower follower;

void convert_again(const FollowedDeck& deck) {
  std::string folder, error;
  std::vector<std::string> messages;
  // The show owns the terminal now: what the conversion would say goes
  // unsaid, and a source with errors leaves the slides as they were.
  convert_into_cache(deck.path, true, folder, messages, error);
}

bool read_changes(int fd) {
  alignas(inotify_event) char buffer[16 * 1024];
  std::vector<const FollowedDeck*> touched;
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      for (const FollowedDeck& deck : follower.decks) {
        if (deck.watch == event->wd &&
            std::find(touched.begin(), touched.end(), &deck) == touched.end())
          touched.push_back(&deck);
      }
    }
  }
  // Any file of the deck's folder may be art or a picture it names; an
  // unchanged source with unchanged inputs is not converted again.
  for (const FollowedDeck* deck : touched) convert_again(*deck);
  return false;  // no input for the machine: the show's own following sees the slides change
}

}  // namespace

std::vector<std::string> markdown_patterns(const std::vector<std::string>& patterns) {
  std::vector<std::string> found;
  for (const std::string& pattern : patterns) {
    if (is_markdown_file(pattern)) found.push_back(pattern);
  }
  return found;
}

bool follow_markdown_sources(const std::vector<std::string>& markdown_paths, std::string& why) {
  if (markdown_paths.empty()) return true;
  if (follower.fd < 0) {
    follower.fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (follower.fd < 0) {
      why = std::string("cannot follow the markdown files: ") + std::strerror(errno);
      return false;
    }
  }
  for (const std::string& path : markdown_paths) {
    std::error_code failed;
    FollowedDeck deck;
    deck.path = path;
    fs::path parent = fs::path(path).parent_path();
    deck.folder = fs::absolute(parent.empty() ? fs::path(".") : parent, failed).string();
    deck.watch = ::inotify_add_watch(follower.fd, deck.folder.c_str(),
                                     IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE);
    if (deck.watch < 0) {
      why = "cannot follow " + deck.folder + ": " + std::strerror(errno);
      return false;
    }
    follower.decks.push_back(deck);
  }
  watch_file(follower.fd, read_changes);
  return true;
}

}  // namespace korvel::deck

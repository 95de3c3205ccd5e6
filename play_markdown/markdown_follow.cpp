// korvel --watch on a markdown deck: the deck's files are followed through
// inotify in the host's own event wait, and a saved edit converts the deck
// again into the folder the show follows, by a korvel-deck beside the show:
// one at a time for each deck, its end heard through a pidfd in the same
// wait, and never waited on.
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "companion/companion.h"
#include "platform/watched_files.h"
#include "play_markdown/markdown_decks.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

struct FollowedDeck {
  std::string path;    // as given on the command line
  std::string folder;  // its folder, absolute
  int watch = -1;
  pid_t converting = -1;   // the korvel-deck at work on it
  int converting_fd = -1;  // its pidfd, watched
  bool again = false;      // changed again while it was at work
};

struct Follower {
  int fd = -1;
  std::vector<FollowedDeck> decks;
};
Follower follower;

void convert_again(FollowedDeck& deck);

// The end of a conversion: reaped, and the next one started when the deck
// changed meanwhile.
bool conversion_ended(int fd) {
  for (FollowedDeck& deck : follower.decks) {
    if (deck.converting_fd != fd) continue;
    unwatch_file(fd);
    close(fd);
    deck.converting_fd = -1;
    companion_reaped_within(deck.converting, 0);
    deck.converting = -1;
    if (deck.again) convert_again(deck);
  }
  return false;
}

void convert_again(FollowedDeck& deck) {
  if (deck.converting > 0) {
    // Without a pidfd the end is seen at the next change.
    if (deck.converting_fd >= 0 || !companion_reaped_within(deck.converting, 0)) {
      deck.again = true;
      return;
    }
    deck.converting = -1;
  }
  deck.again = false;
  // The show owns the terminal now: what the conversion would say goes
  // unsaid, and a source with errors leaves the slides as they were.
  std::string error;
  deck.converting = companion_start(
      "korvel-deck", {"markdown", "--cache", "--followed", "--", deck.path}, {-1, -1, -1}, error);
  if (deck.converting < 0) return;
  deck.converting_fd = static_cast<int>(syscall(SYS_pidfd_open, deck.converting, 0));
  if (deck.converting_fd >= 0) watch_file(deck.converting_fd, conversion_ended);
}

bool read_changes(int fd) {
  alignas(inotify_event) char buffer[16 * 1024];
  std::vector<FollowedDeck*> touched;
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      for (FollowedDeck& deck : follower.decks) {
        if (deck.watch == event->wd &&
            std::find(touched.begin(), touched.end(), &deck) == touched.end())
          touched.push_back(&deck);
      }
    }
  }
  // Any file of the deck's folder may be art or a picture it names; an
  // unchanged source with unchanged inputs is not converted again.
  for (FollowedDeck* deck : touched) convert_again(*deck);
  return false;  // no input for the machine: the show's own following sees the slides change
}

}  // namespace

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

}  // namespace korvel

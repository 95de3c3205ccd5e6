#include "broadcast/feed/screen_feed.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "broadcast/feed/screen_record.h"
#include "companion/companion.h"

namespace korvel {

namespace {

constexpr const char* publisher_name = "korvel-broadcast";
constexpr long end_wait_ms = 200;

struct Feed {
  pid_t child = -1;
  int socket = -1;
  bool gone = false;  // the publisher has closed its end
  StreamScreen last_handed;
  bool handed_any = false;
  // A screen the publisher had no room for, sent again before the end.
  std::string unsent;
};

Feed feed;

bool send_record(const std::string& record) {
  if (feed.gone) return true;
  for (;;) {
    if (send(feed.socket, record.data(), record.size(), MSG_DONTWAIT | MSG_NOSIGNAL) >= 0)
      return true;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOBUFS) feed.gone = true;
    return feed.gone;
  }
}

}  // namespace

std::string broadcast_address_problem(const std::string& url) {
  const bool postable = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!postable || url.size() <= 8)
    return "--broadcast takes the http:// or https:// address of a publisher endpoint";
  return "";
}

bool broadcast_feed_start(const BroadcastSettings& settings, std::string& error) {
  error = broadcast_address_problem(settings.url);
  if (!error.empty()) return false;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
    error = std::string("no socket for the broadcast: ") + std::strerror(errno);
    return false;
  }
  // Room for a few seconds of a transition while the publisher is busy.
  const int room = 1 << 20;
  setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
  // The address after "--": never read as an option.
  const std::vector<std::string> args = {"--rate", std::to_string(settings.rate), "--",
                                         settings.url};
  // Its standard output is /dev/null: the terminal is the show's.
  const pid_t child = companion_start(publisher_name, args, {ends[1], -1, 2}, error);
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    error = "the broadcast's publisher: " + error;
    return false;
  }
  feed.child = child;
  feed.socket = ends[0];
  return true;
}

void broadcast_feed_screen(const StreamScreen& screen) {
  if (feed.socket < 0 || feed.gone) return;
  if (feed.handed_any && screen == feed.last_handed) return;
  feed.last_handed = screen;
  feed.handed_any = true;
  std::string record = screen_record(screen);
  if (send_record(record)) {
    feed.unsent.clear();
  } else {
    feed.unsent = std::move(record);
  }
}

std::string broadcast_feed_stop() {
  if (feed.socket < 0) return "";
  if (!feed.unsent.empty()) send_record(feed.unsent);
  // The end of the records is the end of the show for the publisher.
  close(feed.socket);
  feed.socket = -1;
  std::string trouble;
  if (!companion_reaped_within(feed.child, end_wait_ms)) {
    kill(feed.child, SIGKILL);
    companion_reaped_within(feed.child, end_wait_ms);
    trouble = "broadcast: the publisher did not end in time";
  }
  feed.child = -1;
  return trouble;
}

}  // namespace korvel

#include "broadcast/feed/screen_feed.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "broadcast/feed/screen_record.h"

extern char** environ;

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

// The publisher beside this executable (an installed or a built tree keeps
// them together), else the name for a PATH search.
std::string publisher_program() {
  std::vector<char> self(PATH_MAX + 1);
  const ssize_t n = readlink("/proc/self/exe", self.data(), PATH_MAX);
  if (n > 0) {
    std::string path(self.data(), static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
      path = path.substr(0, slash + 1) + publisher_name;
      if (access(path.c_str(), X_OK) == 0) return path;
    }
  }
  return publisher_name;
}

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

void sleep_ms(long ms) {
  timespec pause{0, ms * 1'000'000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// True once the child has ended (and been reaped), waiting at most ms.
bool reaped_within(long ms) {
  for (long waited = 0;; waited += 2) {
    int status = 0;
    const pid_t got = waitpid(feed.child, &status, WNOHANG);
    if (got == feed.child || (got < 0 && errno == ECHILD)) return true;
    if (waited >= ms) return false;
    sleep_ms(2);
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
  const std::string program = publisher_program();
  const std::string rate = std::to_string(settings.rate);
  std::vector<char*> argv = {const_cast<char*>(publisher_name),       const_cast<char*>("--rate"),
                             const_cast<char*>(rate.c_str()),         const_cast<char*>("--"),
                             const_cast<char*>(settings.url.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
  // The terminal is the show's: the publisher never writes to it but on
  // standard error.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = -1;
  const int failed =
      program.find('/') != std::string::npos
          ? posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ)
          : posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[1]);
  if (failed != 0) {
    close(ends[0]);
    error = std::string("the broadcast's publisher (") + publisher_name +
            ") cannot be started: " + std::strerror(failed);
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
  if (!reaped_within(end_wait_ms)) {
    kill(feed.child, SIGKILL);
    reaped_within(end_wait_ms);
    trouble = "broadcast: the publisher did not end in time";
  }
  feed.child = -1;
  return trouble;
}

}  // namespace korvel

#include "console/console_link.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "console/console_protocol.h"
#include "platform/host.h"
#include "platform/watched_files.h"
#include "show/show_list.h"
#include "slides/slide_text.h"
#include "text/shown_safely.h"

namespace korvel {

namespace {

// A console sends only short key lines; anything longer is not a console.
constexpr std::size_t request_limit = 64;
static_assert(protocol_max_slides == show_list_capacity, "a show's slides, as the protocol counts");
static_assert(protocol_max_lines == line_table_size, "a text's lines, as the protocol counts");

// What one wake of the show reads from the console at most.
constexpr std::size_t wake_read_limit = 4096;

struct ConsoleLinkState {
  std::string path;
  int listen_fd = -1;
  int client_fd = -1;
  std::int64_t opened_us = 0;
  LineReader requests;
  std::string line;  // the request read last: one buffer, so a flood of lines allocates nothing
  bool sent_any = false;  // the joined console has had the whole position
  std::uint32_t sent_slide_changes = 0;
  std::uint32_t sent_page_changes = 0;
  std::uint32_t sent_list_changes = 0;
  std::string cwd;  // relative slide paths are sent from here
};

ConsoleLinkState link;

sockaddr_un address_of(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  return address;
}

// A socket file nobody listens on is what a show that was killed leaves.
bool is_stale_socket(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  const sockaddr_un address = address_of(path);
  const bool refused =
      connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
      errno == ECONNREFUSED;
  close(probe);
  return refused;
}

// The umask makes the file 0600 (srw-------) from the moment it exists: a chmod after
// bind would leave a moment in which others could connect.
bool bind_private(int fd, const std::string& path) {
  const sockaddr_un address = address_of(path);
  const mode_t saved = umask(0177);
  const int result = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int saved_errno = errno;
  umask(saved);
  errno = saved_errno;
  return result == 0;
}

void drop_client() {
  if (link.client_fd < 0) return;
  unwatch_file(link.client_fd);
  close(link.client_fd);
  link.client_fd = -1;
  link.requests = LineReader{};
  link.sent_any = false;
}

// All of it at once or the console is dropped: a console that stopped
// reading must not make the show wait or pile up bytes.
bool send_text(int fd, const std::string& text) {
  const ssize_t n = send(fd, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  return n == static_cast<ssize_t>(text.size());
}

void send_to_client(const std::string& text) {
  if (link.client_fd >= 0 && !send_text(link.client_fd, text)) drop_client();
}

std::string absolute(const std::string& path) {
  if (path.empty() || path[0] == '/' || link.cwd.empty()) return path;
  return link.cwd + "/" + path;
}

bool read_requests(int fd);

bool accept_console(int) {
  const int fd = accept4(link.listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return false;
  if (link.client_fd >= 0) {
    send_text(fd, busy_line());
    close(fd);
    return false;
  }
  link.client_fd = fd;
  watch_file(fd, read_requests);
  send_to_client(hello_line((host_monotonic_us() - link.opened_us) / 1000));
  console_link_update(pc_state().position);
  return false;
}

// True when the console pressed a key. A read asks for no more than the
// line being read may still hold, a line too long drops the console at once,
// and one wake reads at most wake_read_limit bytes: a console that keeps the
// socket full costs the show a bounded amount per wake and nothing of its
// memory, and the terminal's keys are looked at between wakes.
bool read_requests(int) {
  std::size_t taken = 0;
  bool gone = false;
  bool took_keys = false;
  while (taken < wake_read_limit) {
    char buffer[request_limit + 1];
    const std::size_t room = sizeof buffer - untaken_bytes(link.requests).size();
    const ssize_t n = read(link.client_fd, buffer, room);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      gone = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
      break;
    }
    taken += static_cast<std::size_t>(n);
    feed_lines(link.requests, buffer, static_cast<std::size_t>(n));
    while (take_line(link.requests, request_limit, &link.line)) {
      if (keyboard_push_shared_key(parse_key_request(link.line))) took_keys = true;
      // A slide the show has: it answers with its slide line as it starts it.
      const int asked = parse_goto_request(link.line);
      if (asked >= 1 && asked <= pc_state().position.slide_count && request_slide(asked - 1))
        took_keys = true;
    }
    if (link.requests.overflow) {
      gone = true;
      break;
    }
  }
  if (gone) drop_client();
  return took_keys;
}

}  // namespace

bool console_link_open(const std::string& path, std::string* error) {
  link.listen_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (link.listen_fd < 0) {
    *error = std::string("cannot make the console socket: ") + std::strerror(errno);
    return false;
  }
  bool bound = bind_private(link.listen_fd, path);
  if (!bound && errno == EADDRINUSE && is_stale_socket(path) && unlink(path.c_str()) == 0) {
    bound = bind_private(link.listen_fd, path);
  }
  if (!bound || listen(link.listen_fd, 4) != 0) {
    *error = errno == EADDRINUSE ? shown_safely(path) + " is in use (another show, or not a socket)"
                                 : shown_safely(path) + ": " + std::strerror(errno);
    close(link.listen_fd);
    link = ConsoleLinkState{};
    return false;
  }
  link.path = path;
  link.opened_us = host_monotonic_us();
  watch_file(link.listen_fd, accept_console);
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) != nullptr) link.cwd = cwd;
  return true;
}

bool console_link_is_open() { return link.listen_fd >= 0; }

void console_link_update(const ShowPosition& position) {
  if (link.client_fd < 0 || position.slide_index < 0) return;
  // Numbers the protocol cannot carry are never sent; the console keeps
  // what it had.
  if (!link.sent_any || position.list_changes != link.sent_list_changes) {
    const int count = std::min<int>(static_cast<int>(position.slides.size()), protocol_max_slides);
    for (int i = 0; i < count; ++i) send_to_client(entry_line(i + 1, absolute(position.slides[i])));
    link.sent_list_changes = position.list_changes;
  }
  if ((!link.sent_any || position.slide_changes != link.sent_slide_changes) &&
      slide_numbers_fit(position.slide_index + 1, position.slide_count)) {
    send_to_client(slide_line(position.slide_index + 1, position.slide_count,
                              absolute(position.background_path)));
    send_to_client(next_line(absolute(position.next_path)));
    link.sent_slide_changes = position.slide_changes;
  }
  if ((!link.sent_any || position.page_changes != link.sent_page_changes) &&
      position.page_changes != 0 &&
      page_numbers_fit(position.top_line, position.page_lines, position.line_count)) {
    send_to_client(page_line(position.top_line, position.page_lines, position.line_count));
    link.sent_page_changes = position.page_changes;
  }
  link.sent_any = link.client_fd >= 0;
}

void console_link_close() {
  if (link.listen_fd < 0) return;
  send_to_client(end_line());
  drop_client();
  unwatch_file(link.listen_fd);
  close(link.listen_fd);
  unlink(link.path.c_str());
  link = ConsoleLinkState{};
}

void reset_console_link() {
  for (int fd : {link.client_fd, link.listen_fd}) {
    if (fd < 0) continue;
    unwatch_file(fd);
    close(fd);
  }
  link = ConsoleLinkState{};
}

}  // namespace korvel

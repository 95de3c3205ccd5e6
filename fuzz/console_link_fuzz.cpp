// The show's end of the console link against a console that sends anything:
// a real socket joined by a client that writes the input in pieces, the show
// taking what is ready between them as the host's wait does, and telling
// the console where it stands, at any slide and page. Only the keys the
// console may press reach the keyboard, never more than the requests that
// name them; the show never stalls (every serve returns, nothing blocks);
// and every whole line the console receives reads as a message of the
// protocol, the path it names among them.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_link.h"
#include "console/console_protocol.h"
#include "fuzz/checks.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/watched_files.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {

std::string socket_path;

int connect_to(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  check(fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0,
        "the client cannot join");
  return fd;
}

// One pass of the host's wait over the watched files, without waiting.
void serve() {
  std::vector<pollfd> fds;
  for (const WatchedFile& f : watched_files()) fds.push_back({f.fd, POLLIN, 0});
  if (fds.empty() || poll(fds.data(), fds.size(), 0) <= 0) return;
  for (const pollfd& p : fds)
    if (p.revents != 0) serve_watched_file(p.fd);
}

void receive(int fd, std::string& text) {
  char buffer[4096];
  ssize_t n = 0;
  while ((n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
}

// The keys a console may press, and the one a goto request leaves for the show.
bool is_console_key(KeyCode code) {
  return code == keys::go_to || console_key_name(code) != nullptr;
}

void check_keyboard(std::size_t requests, int slide_count) {
  const KeyboardState& k = pc_state().keyboard;
  check(k.count % 2 == 0, "half a key in the keyboard");
  bool goto_waits = false;
  for (int i = 0; i < k.count; i += 2) {
    const std::uint8_t character = k.bytes[(k.head + i) % keyboard_queue_size];
    const std::uint8_t scan = k.bytes[(k.head + i + 1) % keyboard_queue_size];
    const KeyCode code = static_cast<KeyCode>(scan << 8);
    check(character == 0 && is_console_key(code),
          "a key the console may not press reached the keyboard");
    goto_waits = goto_waits || code == keys::go_to;
  }
  check(static_cast<std::size_t>(k.count / 2) <= requests, "more keys than requests");
  const int asked = pc_state().requested_slide;
  check(!goto_waits || (asked >= 0 && asked < slide_count), "a goto to a slide the show has not");
}

void check_received(const std::string& text, const std::string& path) {
  std::size_t start = 0;
  bool first = true;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const ShowMessage m = parse_show_message(std::string_view(text).substr(start, end - start));
    check(m.kind != ShowMessageKind::unknown, "the show sent a line the console cannot read");
    if (first) check(m.kind == ShowMessageKind::hello, "the show's first line is no hello");
    first = false;
    if (m.kind == ShowMessageKind::slide)
      check(m.path.size() >= path.size() && m.path.ends_with(path), "a slide of another path");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  socket_path = fuzz::scratch_folder("console-link") + "/talk";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (socket_path.empty()) LLVMFuzzerInitialize(nullptr, nullptr);
  fuzz::Input in{data, size};
  reset_pc_state();
  reset_console_link();
  std::string error;
  check(console_link_open(socket_path, &error), "the link cannot open");
  // Where the show stands: a slide of a deck of up to 60, a path of the
  // input's bytes (up to a NUL), a page.
  const int count = 1 + in.next() % 60;
  const int index = in.next() % count;
  std::string path;
  for (int length = in.next() % 40; length > 0 && in.at < in.size; --length) {
    const char c = static_cast<char>(in.next());
    if (c == '\0') break;
    path += c;
  }
  if (path.empty()) path = "A.DEB";
  note_slide(index, count, path.c_str());
  note_next_slide(path.c_str());
  note_page(in.next(), 1 + in.next() % 24, in.next() * 16);

  const int client = connect_to(socket_path);
  serve();
  std::string received;
  std::size_t requests = 0;
  while (in.at < in.size) {
    const std::size_t piece = std::min<std::size_t>(1 + in.next(), in.size - in.at);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + in.at, piece);
    in.at += piece;
    for (std::size_t k = bytes.find('\n'); k != std::string_view::npos; k = bytes.find('\n', k + 1))
      ++requests;
    const ssize_t wrote = send(client, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    (void)wrote;  // a dropped console may refuse it
    serve();
    note_page(in.next(), 1 + in.next() % 24, in.next() * 16);
    console_link_update(pc_state().position);
    receive(client, received);
  }
  shutdown(client, SHUT_WR);
  for (int pass = 0; pass < 4; ++pass) serve();
  receive(client, received);
  console_link_close();
  receive(client, received);
  check_keyboard(requests, count);  // a request without its LF presses nothing
  check_received(received, path);
  close(client);
  reset_console_link();
  return 0;
}

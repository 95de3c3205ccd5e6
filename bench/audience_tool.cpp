// Viewers of a broadcast, many to a process: WebSocket clients of our own
// on epoll, against nginx with nchan, while korvel --broadcast runs on a
// pseudo-terminal and is sent F6 (see bench/broadcast.sh).
//
//   audience_tool KORVEL --deck DIR --pub URL --sub HOST:PORT[,HOST:PORT]
//                 --viewers N [--changes K] [--late-after S] [--threads T]
//                 [--nginx-pids PID,...] [--no-broadcast]
//
// For each slide change it reports, over every viewer: the time from the
// key to the new slide's first message and to the slide complete (the
// first message whose screen is the one the slide then stands on), at the
// first and the last viewer; the bytes each viewer was sent for it; and
// whether any viewer missed a message or stayed behind. Then a viewer who
// joins late (after S seconds of the show) and how long it waits for the
// current screen; nginx's memory per viewer (proportional set size); and
// korvel's CPU time. With --no-broadcast korvel runs the same keys without
// --broadcast and no viewers, for its CPU alone.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/slow_link.h"
#include "broadcast/screen_stream.h"
#include "tests/kit/pty_session.h"

namespace korvel {
namespace {

struct Endpoint {
  std::string host;
  int port = 0;
};

struct Received {
  std::uint32_t seq;
  std::int64_t at_us;
  std::uint32_t bytes;  // the frame as it came, header included
};

struct Viewer {
  int fd = -1;
  Endpoint to;
  std::string path;
  bool upgraded = false;
  bool closed = false;
  std::string in;
  std::vector<Received> got;
  bool keep_texts = false;  // the observer keeps every message
  std::vector<std::string> texts;
  std::int64_t connect_us = 0;
  std::uint64_t bytes = 0;
};

std::int64_t now_us() { return steady_now_us(); }

bool start_connect(Viewer& v) {
  v.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (v.fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(v.to.port));
  inet_pton(AF_INET, v.to.host.c_str(), &address.sin_addr);
  v.connect_us = now_us();
  const int r = connect(v.fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  return r == 0 || errno == EINPROGRESS;
}

void send_all(int fd, const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

void send_upgrade(Viewer& v) {
  send_all(v.fd, "GET " + v.path + " HTTP/1.1\r\nHost: " + v.to.host + ":" +
                     std::to_string(v.to.port) +
                     "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Key: a29ydmVsIGF1ZGllbmNlIQ==\r\n"
                     "Sec-WebSocket-Version: 13\r\n\r\n");
}

// Whole frames out of v.in: text messages are counted, pings answered.
void take_frames(Viewer& v, std::int64_t at) {
  if (!v.upgraded) {
    const std::size_t end = v.in.find("\r\n\r\n");
    if (end == std::string::npos) return;
    if (v.in.compare(0, 12, "HTTP/1.1 101") != 0) {
      v.closed = true;
      return;
    }
    v.upgraded = true;
    v.in.erase(0, end + 4);
  }
  std::size_t at_byte = 0;
  for (;;) {
    const std::size_t left = v.in.size() - at_byte;
    if (left < 2) break;
    const auto* p = reinterpret_cast<const std::uint8_t*>(v.in.data() + at_byte);
    const int opcode = p[0] & 0x0F;
    std::uint64_t length = p[1] & 0x7F;
    std::size_t head = 2;
    if (length == 126) {
      if (left < 4) break;
      length = static_cast<std::uint64_t>(p[2]) << 8 | p[3];
      head = 4;
    } else if (length == 127) {
      if (left < 10) break;
      length = 0;
      for (int i = 0; i < 8; ++i) length = length << 8 | p[2 + i];
      head = 10;
    }
    if (left < head + length) break;
    const std::string payload = v.in.substr(at_byte + head, length);
    if (opcode == 1 || opcode == 2) {
      StreamHeader header;
      if (read_stream_header(payload, header)) {
        v.got.push_back({header.seq, at, static_cast<std::uint32_t>(head + length)});
        if (v.keep_texts) v.texts.push_back(payload);
      }
    } else if (opcode == 9) {
      // A pong, masked with a key of zeros, as a client must.
      std::string pong = {
          static_cast<char>(0x8A), static_cast<char>(0x80 | payload.size()), 0, 0, 0, 0};
      send_all(v.fd, pong + payload);
    } else if (opcode == 8) {
      v.closed = true;
    }
    at_byte += head + length;
  }
  v.in.erase(0, at_byte);
}

// One thread's viewers on one epoll set.
struct Crowd {
  std::vector<Viewer*> viewers;
  int epoll = -1;
  std::atomic<int> upgraded{0};
};

std::atomic<bool> stop_all{false};

void run_crowd(Crowd& c) {
  c.epoll = epoll_create1(EPOLL_CLOEXEC);
  // Connect in waves, so that the server's listen queue never overflows.
  std::size_t next = 0;
  int pending = 0;
  std::vector<epoll_event> events(512);
  char buffer[65536];
  while (!stop_all.load()) {
    while (next < c.viewers.size() && pending < 64) {
      Viewer& v = *c.viewers[next++];
      if (!start_connect(v)) {
        v.closed = true;
        continue;
      }
      epoll_event e{};
      e.events = EPOLLIN | EPOLLOUT;
      e.data.ptr = &v;
      epoll_ctl(c.epoll, EPOLL_CTL_ADD, v.fd, &e);
      ++pending;
    }
    const int n = epoll_wait(c.epoll, events.data(), static_cast<int>(events.size()), 20);
    const std::int64_t at = now_us();
    for (int k = 0; k < n; ++k) {
      Viewer& v = *static_cast<Viewer*>(events[k].data.ptr);
      if (events[k].events & EPOLLOUT) {
        int error = 0;
        socklen_t size = sizeof error;
        getsockopt(v.fd, SOL_SOCKET, SO_ERROR, &error, &size);
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.ptr = &v;
        epoll_ctl(c.epoll, EPOLL_CTL_MOD, v.fd, &e);
        if (error != 0) {
          v.closed = true;
          --pending;
          continue;
        }
        send_upgrade(v);
      }
      if (events[k].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
        for (;;) {
          const ssize_t got = recv(v.fd, buffer, sizeof buffer, 0);
          if (got > 0) {
            v.in.append(buffer, static_cast<std::size_t>(got));
            v.bytes += static_cast<std::uint64_t>(got);
            continue;
          }
          if (got == 0 || (errno != EAGAIN && errno != EINTR)) v.closed = true;
          break;
        }
        const bool was = v.upgraded;
        take_frames(v, at);
        if (!was && v.upgraded) {
          c.upgraded.fetch_add(1);
          --pending;
        }
        if (v.closed) epoll_ctl(c.epoll, EPOLL_CTL_DEL, v.fd, nullptr);
      }
    }
  }
  for (Viewer* v : c.viewers) {
    if (v->fd >= 0) close(v->fd);
  }
  close(c.epoll);
}

std::vector<Endpoint> parse_endpoints(const std::string& text) {
  std::vector<Endpoint> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    const std::size_t colon = item.rfind(':');
    out.push_back({item.substr(0, colon), std::atoi(item.c_str() + colon + 1)});
  }
  return out;
}

// korvel's CPU time, all threads and the main thread alone, in ms.
void korvel_cpu(pid_t pid, double* all_ms, double* main_ms) {
  auto ticks = [](const std::string& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close_paren = text.rfind(')');
    std::stringstream fields(text.substr(close_paren + 2));
    std::string f;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
      if (i == 14) utime = std::atol(f.c_str());
      if (i == 15) stime = std::atol(f.c_str());
    }
    return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  };
  *all_ms = ticks("/proc/" + std::to_string(pid) + "/stat");
  *main_ms = ticks("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
}

// nginx's proportional set size over its processes, in kB.
long nginx_pss_kb(const std::vector<int>& masters) {
  long total = 0;
  std::vector<int> pids = masters;
  for (int master : masters) {
    std::ifstream children("/proc/" + std::to_string(master) + "/task/" + std::to_string(master) +
                           "/children");
    int child = 0;
    while (children >> child) pids.push_back(child);
  }
  for (int pid : pids) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("Pss:", 0) == 0) total += std::atol(line.c_str() + 4);
    }
  }
  return total;
}

void pump(PtySession& s, std::int64_t for_us) {
  const std::int64_t until = now_us() + for_us;
  std::int64_t at = 0;
  while (now_us() < until) read_output(s, std::min<std::int64_t>(20'000, until - now_us()), &at);
}

double ms(std::int64_t us) { return static_cast<double>(us) / 1000.0; }

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
  using namespace korvel;
  if (argc < 2) {
    std::fprintf(stderr, "usage: audience_tool KORVEL --deck DIR --pub URL --sub HOST:PORT ...\n");
    return 2;
  }
  std::string korvel = argv[1], deck, pub, sub, pids_text;
  int viewers_wanted = 100, changes = 8, threads = 4;
  double late_after = 20;
  bool broadcast = true;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--deck")
      deck = value();
    else if (a == "--pub")
      pub = value();
    else if (a == "--sub")
      sub = value();
    else if (a == "--viewers")
      viewers_wanted = std::atoi(value().c_str());
    else if (a == "--changes")
      changes = std::atoi(value().c_str());
    else if (a == "--late-after")
      late_after = std::atof(value().c_str());
    else if (a == "--threads")
      threads = std::max(1, std::atoi(value().c_str()));
    else if (a == "--nginx-pids")
      pids_text = value();
    else if (a == "--no-broadcast")
      broadcast = false;
  }
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  std::vector<int> nginx;
  {
    std::stringstream in(pids_text);
    std::string item;
    while (std::getline(in, item, ',')) nginx.push_back(std::atoi(item.c_str()));
  }
  const std::string channel = pub.substr(pub.rfind('/') + 1);
  std::vector<Viewer> viewers(broadcast ? static_cast<std::size_t>(viewers_wanted) + 1 : 0);
  std::vector<Crowd> crowds(static_cast<std::size_t>(threads));
  const std::vector<Endpoint> ends = parse_endpoints(sub);
  const long pss_before = nginx_pss_kb(nginx);
  for (std::size_t i = 0; i < viewers.size(); ++i) {
    viewers[i].to = ends[i % ends.size()];
    viewers[i].path = "/sub/" + channel;
    viewers[i].keep_texts = i == 0;
    crowds[i % crowds.size()].viewers.push_back(&viewers[i]);
  }
  std::vector<std::thread> running;
  if (broadcast) {
    for (Crowd& c : crowds) running.emplace_back(run_crowd, std::ref(c));
  }
  auto upgraded = [&]() {
    int n = 0;
    for (Crowd& c : crowds) n += c.upgraded.load();
    return n;
  };
  const std::int64_t connect_start = now_us();
  while (broadcast && upgraded() < static_cast<int>(viewers.size()) &&
         now_us() - connect_start < 120'000'000) {
    usleep(50'000);
  }
  const std::int64_t connected_us = now_us() - connect_start;
  usleep(500'000);
  const long pss_after = nginx_pss_kb(nginx);

  PtySession show;
  const std::string cast_path = deck + "/show.cast";
  std::vector<std::string> args = {korvel, "--seed", "1", "--record", cast_path};
  if (broadcast) {
    args.push_back("--broadcast");
    args.push_back(pub);
  }
  args.push_back(deck + "/*.DEB");
  if (!start_on_pty(show, args, {"TERM=xterm-256color"})) {
    std::fprintf(stderr, "audience_tool: korvel did not start\n");
    return 1;
  }
  const std::int64_t show_start = now_us();
  pump(show, 2'500'000);
  send_keys(show, "\x1b[20~");  // F9: the texts stand still
  pump(show, 1'000'000);
  std::vector<std::int64_t> keys;
  for (int k = 0; k < changes; ++k) {
    keys.push_back(send_keys(show, "\x1b[17~"));  // F6
    pump(show, 3'000'000);
  }
  // The late viewer, once the show has run for late_after seconds.
  Viewer late;
  std::int64_t late_wait = -1;
  std::uint32_t late_target = 0;
  // Both runs last as long, so that their CPU times compare.
  pump(show, std::max<std::int64_t>(
                 0, static_cast<std::int64_t>(late_after * 1e6) - (now_us() - show_start)));
  if (broadcast) {
    Crowd lone;
    late.to = ends.back();
    late.path = "/sub/" + channel;
    lone.viewers.push_back(&late);
    // Everything published by now: the late viewer's screen is complete
    // with the newest message the others have.
    late_target = viewers[0].got.empty() ? 0 : viewers[0].got.back().seq;
    std::thread one(run_crowd, std::ref(lone));
    const std::int64_t joined = now_us();
    while (now_us() - joined < 5'000'000) {
      pump(show, 2'000);
      bool done = false;
      for (const Received& r : late.got) done = done || r.seq >= late_target;
      if (done) break;
    }
    for (const Received& r : late.got) {
      if (r.seq >= late_target) {
        late_wait = r.at_us - late.connect_us;
        break;
      }
    }
    stop_all.store(true);
    one.join();
    stop_all.store(false);
  }
  double cpu_all = 0, cpu_main = 0;
  korvel_cpu(show.pid, &cpu_all, &cpu_main);
  const double run_s = static_cast<double>(now_us() - show_start) / 1e6;
  send_keys(show, "\x1b");
  finish_child(show, 3'000'000);
  stop_all.store(true);
  for (std::thread& t : running) t.join();

  std::printf(
      "korvel: %.1f s, CPU %.1f ms in all (%.3f%% of a core), main thread %.1f ms (%.3f%%)%s\n",
      run_s, cpu_all, cpu_all / run_s / 10, cpu_main, cpu_main / run_s / 10,
      broadcast ? "" : ", without --broadcast");
  if (!broadcast) return 0;
  std::printf(
      "viewers: %d of %zu connected in %.0f ms; nginx %.1f MB before, %.1f MB after: %.1f kB a "
      "viewer\n",
      upgraded(), viewers.size(), ms(connected_us), pss_before / 1024.0, pss_after / 1024.0,
      static_cast<double>(pss_after - pss_before) / static_cast<double>(viewers.size()));

  // The observer's messages, decoded: each seq's screen and slide.
  const Viewer& observer = viewers[0];
  std::vector<StreamScreen> screens;
  std::vector<std::uint32_t> seqs;
  StreamScreen screen;
  for (const std::string& text : observer.texts) {
    StreamHeader h;
    read_stream_header(text, h);
    if (h.kind == StreamKind::end) continue;
    apply_stream_message(text, screen);
    screens.push_back(screen);
    seqs.push_back(h.seq);
  }
  auto at_of = [](const Viewer& v, std::uint32_t seq) -> std::int64_t {
    for (const Received& r : v.got) {
      if (r.seq == seq) return r.at_us;
    }
    return -1;
  };
  double worst_first = 0, worst_complete = 0, worst_spread = 0, bytes_sum = 0, worst_lag = 0;
  // The slides' markers in the recording, as moments of the steady clock;
  // the first is the slide the show starts on.
  std::vector<std::pair<int, std::int64_t>> markers;  // slide number, moment
  {
    std::ifstream cast(cast_path);
    std::string line;
    while (std::getline(cast, line)) {
      const std::size_t m = line.find(",\"m\",\"");
      if (m == std::string::npos || line.empty() || line[0] != '[') continue;
      const double t = std::atof(line.c_str() + 1);
      markers.push_back(
          {std::atoi(line.c_str() + m + 6), show.exec_us + static_cast<std::int64_t>(t * 1e6)});
    }
  }
  int measured = 0, lost_viewers = 0;
  for (int k = 0; k < changes; ++k) {
    const std::int64_t key = keys[static_cast<std::size_t>(k)];
    const std::int64_t next = k + 1 < changes ? keys[static_cast<std::size_t>(k) + 1] : now_us();
    // The observer's messages of this change: from the first of the new
    // slide to the last before the next key.
    std::size_t first = screens.size(), last = screens.size();
    for (std::size_t i = 0; i < screens.size(); ++i) {
      const std::int64_t at = observer.got[i].at_us;
      if (at < key || at >= next) continue;
      if (first == screens.size() && i > 0 && screens[i].mark.slide != screens[i - 1].mark.slide)
        first = i;
      if (first != screens.size()) last = i;
    }
    if (first == screens.size()) continue;
    // Complete: the screen the slide's first page stands on (its text has
    // drawn it, and the text has not moved since).
    std::size_t page = first;
    while (page < last && screens[page].mark.page_lines <= 0) ++page;
    std::size_t stands = page;
    while (stands < last && screens[stands + 1].mark.top_line == screens[page].mark.top_line &&
           screens[stands + 1].mark.slide == screens[page].mark.slide) {
      ++stands;
    }
    std::size_t complete = page;
    while (complete < stands && !(screens[complete].screen == screens[stands].screen)) ++complete;
    // When the show's own terminal had it: the recording's marker of the
    // slide, which the show writes as the page stands.
    std::int64_t stood = -1;
    for (const auto& [number, at] : markers) {
      if (number == screens[first].mark.slide && at >= key && stood < 0) stood = at;
    }
    std::int64_t first_min = INT64_MAX, first_max = 0, complete_min = INT64_MAX, complete_max = 0;
    double bytes = 0;
    int missing = 0;
    for (std::size_t v = 1; v < viewers.size(); ++v) {
      const std::int64_t f = at_of(viewers[v], seqs[first]);
      const std::int64_t c = at_of(viewers[v], seqs[complete]);
      if (f < 0 || c < 0) {
        ++missing;
        continue;
      }
      first_min = std::min(first_min, f - key);
      first_max = std::max(first_max, f - key);
      complete_min = std::min(complete_min, c - key);
      complete_max = std::max(complete_max, c - key);
      for (const Received& r : viewers[v].got) {
        if (r.seq >= seqs[first] && r.seq <= seqs[complete]) bytes += r.bytes;
      }
    }
    const double per_viewer = bytes / static_cast<double>(viewers.size() - 1 - missing);
    std::printf(
        "change %d (slide %d, %s): first message %.1f-%.1f ms, complete %.1f-%.1f ms after the key "
        "(the show's own screen %.1f ms; %zu messages), %.0f bytes a viewer, %d viewers missing "
        "it\n",
        k + 1, screens[first].mark.slide, screens[first].mark.name.c_str(), ms(first_min),
        ms(first_max), ms(complete_min), ms(complete_max), stood < 0 ? -1.0 : ms(stood - key),
        complete - first + 1, per_viewer, missing);
    if (stood >= 0) worst_lag = std::max(worst_lag, ms(complete_max - (stood - key)));
    worst_first = std::max(worst_first, ms(first_max));
    worst_complete = std::max(worst_complete, ms(complete_max));
    worst_spread = std::max(worst_spread, ms(complete_max - complete_min));
    bytes_sum += per_viewer;
    ++measured;
    lost_viewers = std::max(lost_viewers, missing);
  }
  // Gaps: a viewer that missed a message after its first, or ended behind.
  int gaps = 0, behind = 0;
  const std::uint32_t newest = observer.got.empty() ? 0 : observer.got.back().seq;
  for (std::size_t v = 1; v < viewers.size(); ++v) {
    const std::vector<Received>& got = viewers[v].got;
    for (std::size_t i = 1; i < got.size(); ++i) {
      if (got[i].seq != got[i - 1].seq + 1) {
        ++gaps;
        break;
      }
    }
    if (got.empty() || got.back().seq < newest) ++behind;
  }
  std::printf(
      "worst over %d changes: first message at the last viewer %.1f ms, slide complete at the last "
      "viewer %.1f ms after the key and %.1f ms after the show's own screen, first to last viewer "
      "%.1f ms; %.0f bytes a viewer a change\n",
      measured, worst_first, worst_complete, worst_lag, worst_spread,
      bytes_sum / std::max(measured, 1));
  std::printf("viewers with a gap: %d, behind at the end: %d, missing a change: %d\n", gaps, behind,
              lost_viewers);
  std::printf(
      "late viewer after %.0f s: current screen (message %u) in %.1f ms, %zu messages, %llu "
      "bytes\n",
      late_after, late_target, ms(late_wait), late.got.size(),
      static_cast<unsigned long long>(late.bytes));
  return 0;
}

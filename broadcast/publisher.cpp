#include "broadcast/publisher.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <thread>

#include "broadcast/stream_plan.h"

namespace korvel {

namespace {

constexpr long post_timeout_ms = 2000;
constexpr long connect_timeout_ms = 1000;
constexpr long end_timeout_ms = 70;
constexpr auto stop_wait = std::chrono::milliseconds(150);

std::int64_t now_us() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

// Three slots: the show writes one, the thread reads another, and the third
// holds the newest finished screen. Swapping indexes hands a screen over
// without either side ever waiting for the other.
struct Handoff {
  static constexpr int fresh = 4;
  StreamScreen slots[3];
  std::atomic<int> middle{0};
  int back = 1;   // the show's
  int front = 2;  // the thread's
};

struct Publisher {
  BroadcastSettings settings;
  Handoff handoff;
  int wake_read = -1;
  int wake_write = -1;
  std::atomic<bool> stopping{false};
  std::thread thread;
  // Shared with broadcast_stop only, once the show is over.
  std::mutex lock;
  std::condition_variable finished_signal;
  bool finished = false;
  long failed = 0;
  long posted = 0;
  std::string trouble;
  // The show's own: what it handed over last.
  StreamScreen last_handed;
  bool handed_any = false;
};

// Reachable for the whole run: a thread still stuck in a post when the show
// ends is left behind with its state, never freed under it.
Publisher* publisher = nullptr;

curl_socket_t open_socket(void*, curlsocktype, curl_sockaddr* address) {
  return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

struct Poster {
  CURL* curl = nullptr;
  curl_slist* headers[3] = {};
  char error[CURL_ERROR_SIZE] = {};
};

void poster_open(Poster& p, const std::string& url) {
  p.curl = curl_easy_init();
  if (p.curl == nullptr) return;
  curl_easy_setopt(p.curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(p.curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(p.curl, CURLOPT_TCP_NODELAY, 1L);
  curl_easy_setopt(p.curl, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(p.curl, CURLOPT_CONNECTTIMEOUT_MS, connect_timeout_ms);
  curl_easy_setopt(p.curl, CURLOPT_OPENSOCKETFUNCTION, open_socket);
  curl_easy_setopt(p.curl, CURLOPT_WRITEFUNCTION, discard);
  curl_easy_setopt(p.curl, CURLOPT_ERRORBUFFER, p.error);
  curl_easy_setopt(p.curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(p.curl, CURLOPT_USERAGENT, "korvel/" KORVEL_VERSION);
  // Each kind of message is told apart by a header, so that the server can
  // keep only the newest keyframe and what follows it.
  const char* kinds[3] = {"X-Korvel-Frame: key", "X-Korvel-Frame: delta", "X-Korvel-Frame: end"};
  for (int i = 0; i < 3; ++i) {
    p.headers[i] = curl_slist_append(nullptr, "Content-Type: text/plain");
    // No "Expect: 100-continue" round trip before a body over 1 KB.
    p.headers[i] = curl_slist_append(p.headers[i], "Expect:");
    p.headers[i] = curl_slist_append(p.headers[i], kinds[i]);
  }
}

// One POST on the kept-alive connection; libcurl opens a new one when the
// server has closed it.
bool post(Poster& p, const std::string& text, StreamKind kind, long timeout_ms,
          std::string& trouble) {
  if (p.curl == nullptr) {
    trouble = "libcurl could not be set up";
    return false;
  }
  curl_easy_setopt(p.curl, CURLOPT_HTTPHEADER, p.headers[static_cast<int>(kind)]);
  curl_easy_setopt(p.curl, CURLOPT_POSTFIELDS, text.data());
  curl_easy_setopt(p.curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(text.size()));
  curl_easy_setopt(p.curl, CURLOPT_TIMEOUT_MS, timeout_ms);
  p.error[0] = 0;
  const CURLcode code = curl_easy_perform(p.curl);
  if (code != CURLE_OK) {
    trouble = p.error[0] != 0 ? p.error : curl_easy_strerror(code);
    return false;
  }
  long status = 0;
  curl_easy_getinfo(p.curl, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {
    trouble = "the server answered HTTP " + std::to_string(status);
    return false;
  }
  return true;
}

void poster_close(Poster& p) {
  if (p.curl != nullptr) curl_easy_cleanup(p.curl);
  for (curl_slist* h : p.headers) curl_slist_free_all(h);
}

// The newest screen, when one came since the last look.
bool take_latest(Handoff& h, StreamScreen& latest) {
  if ((h.middle.load(std::memory_order_acquire) & Handoff::fresh) == 0) return false;
  h.front = h.middle.exchange(h.front, std::memory_order_acq_rel) & 3;
  latest = h.slots[h.front];
  return true;
}

void drain(int fd) {
  char bytes[64];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
}

void note(Publisher& pub, bool delivered, const std::string& trouble) {
  std::lock_guard<std::mutex> guard(pub.lock);
  ++pub.posted;
  if (!delivered) {
    ++pub.failed;
    pub.trouble = trouble;
  }
}

void run(Publisher& pub) {
  Poster poster;
  poster_open(poster, pub.settings.url);
  StreamPlan plan;
  plan.rate = pub.settings.rate;
  plan.stream = std::random_device{}();
  StreamScreen latest;
  bool have_latest = false;
  std::int64_t wake = -1;
  std::string trouble;
  while (!pub.stopping.load()) {
    const std::int64_t now = now_us();
    int timeout = -1;
    if (wake >= 0) timeout = static_cast<int>(std::max<std::int64_t>(0, (wake - now + 999) / 1000));
    pollfd fd{pub.wake_read, POLLIN, 0};
    poll(&fd, 1, timeout);
    drain(pub.wake_read);
    if (pub.stopping.load()) break;
    have_latest = take_latest(pub.handoff, latest) || have_latest;
    wake = -1;
    if (!have_latest) continue;
    PlannedMessage message;
    if (!plan_message(plan, latest, now_us(), message, &wake)) continue;
    const bool delivered = post(poster, message.text, message.kind, post_timeout_ms, trouble);
    message_done(plan, message, latest, delivered, now_us());
    note(pub, delivered, trouble);
    // Ask again at once: the plan tells when the next message may go.
    wake = now_us();
  }
  // The last screen, unless the server is out of reach, then the end.
  if (have_latest && plan.sent_any && !plan.need_key) {
    take_latest(pub.handoff, latest);
    if (!(latest == plan.sent)) {
      StreamHeader header{StreamKind::key, plan.stream, plan.seq};
      const bool delivered = post(poster, stream_message(header, latest, nullptr), StreamKind::key,
                                  end_timeout_ms, trouble);
      note(pub, delivered, trouble);
      if (delivered) ++plan.seq;
    }
    StreamHeader end{StreamKind::end, plan.stream, plan.seq};
    note(pub,
         post(poster, stream_message(end, latest, nullptr), StreamKind::end, end_timeout_ms,
              trouble),
         trouble);
  }
  poster_close(poster);
  std::lock_guard<std::mutex> guard(pub.lock);
  pub.finished = true;
  pub.finished_signal.notify_all();
}

}  // namespace

bool broadcast_start(const BroadcastSettings& settings, std::string& error) {
  error = broadcast_address_problem(settings.url);
  if (!error.empty()) return false;
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    error = "libcurl could not be set up";
    return false;
  }
  auto* pub = new Publisher;
  pub->settings = settings;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("no pipe for the broadcast: ") + std::strerror(errno);
    delete pub;
    return false;
  }
  pub->wake_read = fds[0];
  pub->wake_write = fds[1];
  // The thread takes no signals: they stay the show's.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  try {
    pub->thread = std::thread(run, std::ref(*pub));
  } catch (const std::exception&) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    error = "the broadcast thread could not be started";
    return false;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  publisher = pub;
  return true;
}

void broadcast_screen(const StreamScreen& screen) {
  Publisher* pub = publisher;
  if (pub == nullptr) return;
  if (pub->handed_any && screen == pub->last_handed) return;
  pub->last_handed = screen;
  pub->handed_any = true;
  Handoff& h = pub->handoff;
  h.slots[h.back] = screen;
  h.back = h.middle.exchange(h.back | Handoff::fresh, std::memory_order_acq_rel) & 3;
  const char byte = 1;
  // A full pipe already wakes the thread.
  [[maybe_unused]] const ssize_t ignored = write(pub->wake_write, &byte, 1);
}

std::string broadcast_stop() {
  Publisher* pub = publisher;
  if (pub == nullptr) return {};
  pub->stopping.store(true);
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = write(pub->wake_write, &byte, 1);
  std::unique_lock<std::mutex> guard(pub->lock);
  const bool done = pub->finished_signal.wait_for(guard, stop_wait, [&] { return pub->finished; });
  std::string report;
  if (pub->failed > 0) {
    report = "broadcast: " + std::to_string(pub->failed) + " of " + std::to_string(pub->posted) +
             " messages did not reach " + pub->settings.url + " (last: " + pub->trouble + ")";
  }
  if (!done) {
    if (!report.empty()) report += "; ";
    report += "broadcast: the server did not take the end of the show in time";
  }
  guard.unlock();
  if (done) {
    pub->thread.join();
    close(pub->wake_read);
    close(pub->wake_write);
    publisher = nullptr;
    delete pub;
  } else {
    pub->thread.detach();
  }
  return report;
}

}  // namespace korvel

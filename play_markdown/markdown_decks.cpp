/*
 * Starts the converter as a child process and puts a pattern for the slides it made in place of
 * each markdown file's name. expand_markdown_patterns goes through the list in order; for a
 * markdown file, convert_markdown_deck starts the child, gathers its standard output from a pipe
 * under a time limit, reaps it and splits the output into records. Success takes a folder record,
 * no error record and exit status 0. No state is kept between conversions.
 */
#include "play_markdown/markdown_decks.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "companion/companion.h"

namespace korvel {

namespace {

constexpr const char* converter_name = "korvel-deck";
// Output past 4 MiB is still read but dropped, so that the child can finish writing instead of
// blocking on a full pipe.
constexpr std::size_t reply_limit = 4u << 20;

// At least one character has to stand before the ending: "a.MD" passes, ".md" alone does not.
bool ends_with_nocase(const std::string& text, const char* ending) {
  std::size_t n = std::strlen(ending);
  return text.size() > n && strcasecmp(text.c_str() + text.size() - n, ending) == 0;
}

// Monotonic, so that setting the system's clock neither stretches nor cuts the limit.
std::int64_t now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1'000'000;
}

// All the converter writes on its standard output until it closes it, or
// false when the time is up first.
bool read_reply(int fd, std::string& reply) {
  const std::int64_t until = now_ms() + markdown_conversion_limit_ms;
  char bytes[16384];
  for (;;) {
    // Worked out anew on each turn, so that interrupted waits and output that trickles in share
    // one deadline.
    const std::int64_t left = until - now_ms();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t got = read(fd, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // Zero means that all write ends are closed; a read error other than the two above ends the
    // reply here as well.
    if (got <= 0) return true;
    if (reply.size() < reply_limit) reply.append(bytes, static_cast<std::size_t>(got));
  }
}

}  // namespace

bool is_markdown_file(const std::string& pattern) {
  struct stat info {};
  return (ends_with_nocase(pattern, ".md") || ends_with_nocase(pattern, ".markdown")) &&
         ::stat(pattern.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> markdown_patterns(const std::vector<std::string>& patterns) {
  std::vector<std::string> found;
  for (const std::string& pattern : patterns) {
    if (is_markdown_file(pattern)) found.push_back(pattern);
  }
  return found;
}

bool convert_markdown_deck(const std::string& markdown_path, bool followed, std::string& folder,
                           std::vector<std::string>& messages, std::string& error) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    error = std::string("no pipe for the markdown conversion: ") + std::strerror(errno);
    return false;
  }
  std::vector<std::string> args = {"markdown", "--cache"};
  if (followed) args.push_back("--followed");
  args.push_back("--");
  args.push_back(markdown_path);
  // Its standard error is the show's: what goes wrong there is said as it is.
  const pid_t child = companion_start(converter_name, args, {-1, out[1], 2}, error);
  // The parent's copy of the write end has to go, or read_reply would see no end of the output
  // even after the child exits.
  close(out[1]);
  if (child < 0) {
    close(out[0]);
    error = "the markdown deck cannot be converted: " + error;
    return false;
  }
  std::string reply;
  const bool in_time = read_reply(out[0], reply);
  close(out[0]);
  int status = 0;
  if (!in_time) kill(child, SIGKILL);
  // A child that closed its output in time gets the limit once more to exit; a killed one gets a
  // second.
  companion_reaped_within(child, in_time ? markdown_conversion_limit_ms : 1000, &status);
  if (!in_time) {
    error = std::string(converter_name) + " did not convert the markdown deck within " +
            std::to_string(markdown_conversion_limit_ms / 1000) + " s";
    return false;
  }
  // Records, each a letter and its text ended by a NUL: M a warning, F the
  // folder, E why there is none.
  bool have_folder = false, have_error = false;
  for (std::size_t at = 0; at < reply.size();) {
    const std::size_t end = reply.find('\0', at);
    // A last record without its NUL is incomplete and is left out.
    if (end == std::string::npos) break;
    // With Mab, NUL, F/c, NUL the first turn has at 0 and end 3, which gives "ab"; the second
    // starts at 4 and gives "/c".
    const std::string text = reply.substr(at + 1, end - at - 1);
    switch (reply[at]) {
      case 'M':
        messages.push_back(text);
        break;
      case 'F':
        folder = text;
        have_folder = true;
        break;
      case 'E':
        error = text;
        have_error = true;
        break;
      default:
        break;
    }
    at = end + 1;
  }
  // An E record outweighs a folder and a zero status, and its text is kept as the reason; only
  // without one is the reason made from the status.
  if (have_folder && !have_error && WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (!have_error) {
    error = std::string(converter_name) + " ended without converting the markdown deck (" +
            (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                 : "status " + std::to_string(WEXITSTATUS(status))) +
            ")";
  }
  return false;
}

bool expand_markdown_patterns(std::vector<std::string>& patterns, const char* program,
                              bool followed) {
  for (std::string& pattern : patterns) {
    if (!is_markdown_file(pattern)) continue;
    std::string folder, error;
    std::vector<std::string> messages;
    bool ok = convert_markdown_deck(pattern, followed, folder, messages, error);
    for (const std::string& m : messages) std::fprintf(stderr, "%s: %s\n", program, m.c_str());
    if (!ok) {
      std::fprintf(stderr, "%s: %s\n", program, error.c_str());
      return false;
    }
    // Changes the caller's list in place. After a failure the patterns before the failing one are
    // already replaced.
    pattern = folder + "/*.DEB";
  }
  return true;
}

}  // namespace korvel

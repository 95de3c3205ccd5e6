#include "export/live_recorder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "export/asciicast.h"
#include "export/slide_label.h"
#include "platform/host.h"
#include "text/paths.h"
#include "text/shown_safely.h"

namespace korvel {

namespace {

struct Recorder {
  int fd = -1;
  bool own_fd = false;
  std::string file;           // a regular file recorded into, by its name
  std::string set_aside;      // the file that was there, kept under this name until the end
  bool write_failed = false;  // the file could not take what was written (a full disk)
  int saved_flags = -1;       // the descriptor's flags before O_NONBLOCK
  std::string path;
  std::int64_t start_us = 0;
  bool header_written = false;
  int columns = 0;  // the size in the header or the last resize
  int rows = 0;
  ColorDepth colors = ColorDepth::truecolor;  // what the terminal is sent
  std::string before_header;                  // events that came before the size was known
  std::string pending;                        // lines not yet taken by the reader
  std::string carry;                          // the start of a UTF-8 sequence cut by a write
  std::uint32_t marked_slides = 0;
  std::string ended;  // why the recording ended early, empty while it goes on
};

Recorder rec;

bool recording() { return rec.fd >= 0 && rec.ended.empty(); }

std::int64_t since_start() { return host_monotonic_us() - rec.start_us; }

void end_recording(const std::string& why) {
  if (!rec.ended.empty()) return;
  char at[32];
  std::snprintf(at, sizeof at, "%.1f", static_cast<double>(since_start()) / 1e6);
  rec.ended = shown_safely(rec.path) + ": " + why + "; the recording stops at " + at + " s";
}

// Hands the reader what it takes now, without waiting.
void flush_some() {
  while (!rec.pending.empty()) {
    const ssize_t n = write(rec.fd, rec.pending.data(), rec.pending.size());
    if (n > 0) {
      rec.pending.erase(0, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        rec.write_failed = true;
        end_recording(std::strerror(errno));
        rec.pending.clear();
      }
      return;
    }
  }
}

void add_line(const std::string& line) {
  if (!recording()) return;
  std::string& into = rec.header_written ? rec.pending : rec.before_header;
  if (into.size() + line.size() > record_buffer_limit) {
    end_recording("its reader fell behind by more than 4 MiB");
    return;
  }
  into += line;
  if (rec.header_written) flush_some();
}

void write_header(int columns, int rows) {
  CastHeader header;
  header.width = columns;
  header.height = rows;
  header.timestamp = static_cast<std::int64_t>(std::time(nullptr));
  const char* term = std::getenv("TERM");
  header.term = term != nullptr ? term : "";
  header.colors = rec.colors;
  header.title = "KORVEL";
  rec.pending = cast_header_line(header) + rec.before_header;
  rec.before_header.clear();
  rec.header_written = true;
  rec.columns = columns;
  rec.rows = rows;
  flush_some();
}

// Bytes up to the last whole UTF-8 sequence; the rest waits for the next write.
std::string whole_sequences(const char* bytes, std::size_t count) {
  std::string text = rec.carry + std::string(bytes, count);
  std::size_t lead = text.size();
  while (lead > 0 && lead > text.size() - 4 &&
         (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
    --lead;
  rec.carry.clear();
  if (lead == 0) return text;
  const auto first = static_cast<unsigned char>(text[lead - 1]);
  const std::size_t need = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  if (need > text.size() - (lead - 1)) {
    rec.carry = text.substr(lead - 1);
    text.resize(lead - 1);
  }
  return text;
}

// ".NAME.PID-N.old" beside path, a name not taken.
std::string set_aside_name(const std::string& path) {
  const std::string folder = folder_in_path(path);
  const std::string name = name_in_path(path);
  std::string aside;
  struct stat taken {};
  for (int n = 0; aside.empty() || lstat(aside.c_str(), &taken) == 0; ++n)
    aside = folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(n) + ".old";
  return aside;
}

bool open_path(const std::string& path, std::string& error) {
  if (path == "-") {
    if (isatty(STDOUT_FILENO)) {
      error = "--record -: standard output is a terminal, not a file or a pipe";
      return false;
    }
    rec.fd = STDOUT_FILENO;
    return true;
  }
  struct stat old {};
  const bool exists = lstat(path.c_str(), &old) == 0;
  if (exists && S_ISLNK(old.st_mode)) {
    error = shown_safely(path) + ": is a symbolic link: a recording is never written through one";
    return false;
  }
  if (exists && !S_ISREG(old.st_mode)) {
    // A FIFO (its reader takes the recording as it comes) or a device.
    rec.fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  } else {
    // The recording is a new file under the name, so that it can be followed
    // while the show runs; the old one is set aside beside it until the end,
    // and comes back when the recording cannot be written (a full disk).
    if (exists) {
      rec.set_aside = set_aside_name(path);
      if (rename(path.c_str(), rec.set_aside.c_str()) != 0) {
        error = shown_safely(path) + ": " + std::strerror(errno);
        rec.set_aside.clear();
        return false;
      }
    }
    rec.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                  exists ? (old.st_mode & 07777) : 0644);
    if (rec.fd >= 0 && exists) fchmod(rec.fd, old.st_mode & 07777);
    if (rec.fd >= 0) rec.file = path;
    if (rec.fd < 0 && exists) {
      const int saved = errno;
      rename(rec.set_aside.c_str(), path.c_str());
      errno = saved;
    }
  }
  if (rec.fd < 0) error = shown_safely(path) + ": " + std::strerror(errno);
  rec.own_fd = rec.fd >= 0;
  return rec.fd >= 0;
}

// Puts the file that was there back when the recording failed, or lets it go.
void settle_old_file(bool restore) {
  if (rec.file.empty()) return;
  if (restore) unlink(rec.file.c_str());
  if (!rec.set_aside.empty()) {
    if (restore) {
      rename(rec.set_aside.c_str(), rec.file.c_str());
    } else {
      unlink(rec.set_aside.c_str());
    }
  }
}

}  // namespace

bool record_open(const std::string& path, std::string& error) {
  rec = Recorder{};
  rec.path = path == "-" ? "standard output" : path;
  if (!open_path(path, error)) return false;
  signal(SIGPIPE, SIG_IGN);  // a reader that leaves is an error, not the end
  rec.saved_flags = fcntl(rec.fd, F_GETFL);
  if (rec.saved_flags >= 0) fcntl(rec.fd, F_SETFL, rec.saved_flags | O_NONBLOCK);
  rec.start_us = host_monotonic_us();
  return true;
}

std::string record_close() {
  if (rec.fd < 0) return "";
  if (!rec.header_written && rec.ended.empty()) write_header(80, 25);
  if (!rec.carry.empty()) add_line(cast_event_line({since_start(), 'o', rec.carry}));
  for (int waited = 0; !rec.pending.empty() && rec.ended.empty() && waited < 10; ++waited) {
    pollfd out{rec.fd, POLLOUT, 0};
    poll(&out, 1, 100);
    flush_some();
  }
  if (!rec.pending.empty() && rec.ended.empty()) end_recording("its reader took too long");
  if (rec.saved_flags >= 0) fcntl(rec.fd, F_SETFL, rec.saved_flags);
  if (rec.own_fd && close(rec.fd) != 0 && !rec.file.empty()) {
    rec.write_failed = true;
    end_recording(std::strerror(errno));
  }
  settle_old_file(rec.write_failed);
  if (rec.write_failed && !rec.file.empty())
    rec.ended +=
        rec.set_aside.empty() ? "; nothing is kept" : "; " + rec.file + " is left as it was";
  std::string ended = rec.ended;
  rec = Recorder{};
  return ended;
}

void record_abandon() {
  if (rec.own_fd) close(rec.fd);
  settle_old_file(true);
  rec = Recorder{};
}

void record_output(const char* bytes, std::size_t count) {
  if (!recording()) return;
  const std::string text = whole_sequences(bytes, count);
  if (!text.empty()) add_line(cast_event_line({since_start(), 'o', text}));
}

void record_colors(ColorDepth depth) { rec.colors = depth; }

void record_size(int columns, int rows) {
  if (!recording()) return;
  if (!rec.header_written) return write_header(columns, rows);
  if (columns == rec.columns && rows == rec.rows) return;
  rec.columns = columns;
  rec.rows = rows;
  add_line(
      cast_event_line({since_start(), 'r', std::to_string(columns) + "x" + std::to_string(rows)}));
}

void record_position(const ShowPosition& position) {
  if (!recording() || position.slide_index < 0) return;
  if (position.slide_changes == rec.marked_slides) return;
  rec.marked_slides = position.slide_changes;
  add_line(cast_event_line({since_start(), 'm', slide_label(position)}));
}

}  // namespace korvel

// Files as the show reads them: whole regular files, and the regular files of
// a directory that match a pattern.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/pc.h"

namespace korvel {

namespace {

// O_NONBLOCK keeps a FIFO or a device from stalling the show at open; it is
// refused right after.
FileStatus open_regular(const char* path, int& fd, std::size_t& size) {
  fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? FileStatus::missing : FileStatus::unreadable;
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    size = static_cast<std::size_t>(info.st_size);
    return FileStatus::ok;
  }
  close(fd);
  fd = -1;
  return FileStatus::not_regular;
}

// Reads until `limit`, the end of the file, or a block holding the stop byte.
// -1 on a read error, else 1 when there was more to read past `limit`.
int read_blocks(int fd, std::size_t limit, int stop_byte, std::vector<std::uint8_t>& out) {
  constexpr std::size_t block = 1 << 16;
  for (;;) {
    std::size_t size = out.size();
    if (size >= limit) {
      std::uint8_t probe;
      ssize_t more;
      do more = read(fd, &probe, 1);
      while (more < 0 && errno == EINTR);
      return more > 0 ? 1 : (more < 0 ? -1 : 0);
    }
    std::size_t want = std::min(block, limit - size);
    out.resize(size + want);
    ssize_t got = read(fd, out.data() + size, want);
    out.resize(size + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) return 0;
    if (stop_byte >= 0 && std::memchr(out.data() + size, stop_byte, static_cast<std::size_t>(got)))
      return 0;
  }
}

// Only `*` and `?` are wildcards in a pattern; brackets are plain characters.
std::string fnmatch_pattern(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '[' || c == ']' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

const char* file_status_text(FileStatus status) {
  switch (status) {
    case FileStatus::ok:
      return "read";
    case FileStatus::missing:
      return "no such file";
    case FileStatus::not_regular:
      return "not a regular file";
    case FileStatus::unreadable:
      return "cannot be read";
    case FileStatus::too_large:
      return "too large";
  }
  return "cannot be read";
}

FileStatus read_file(const char* path, std::size_t limit, int stop_byte,
                     std::vector<std::uint8_t>& out, bool refuse_longer) {
  out.clear();
  int fd = -1;
  std::size_t size = 0;
  FileStatus status = open_regular(path, fd, size);
  if (status != FileStatus::ok) return status;
  // The size is only a hint (the file may grow or shrink while it is read),
  // but it spares the copies of a growing buffer.
  out.reserve(std::min(size, limit) + 1);
  int result = read_blocks(fd, limit, stop_byte, out);
  if (close(fd) != 0 || result < 0) return FileStatus::unreadable;
  return result == 1 && refuse_longer ? FileStatus::too_large : FileStatus::ok;
}

bool is_regular_file(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> find_files(const std::string& directory, const std::string& pattern) {
  std::vector<std::string> names;
  DIR* stream = opendir(directory.empty() ? "." : directory.c_str());
  if (stream == nullptr) return names;
  const std::string wanted = fnmatch_pattern(pattern);
  while (const dirent* entry = readdir(stream)) {
    if (fnmatch(wanted.c_str(), entry->d_name, FNM_CASEFOLD) != 0) continue;
    if (is_regular_file((directory + entry->d_name).c_str())) names.emplace_back(entry->d_name);
  }
  closedir(stream);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace korvel

// Files as the show reads them: whole regular files, and the regular files of
// a directory that match a pattern; and whole files as the tools write them.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/pc.h"
#include "text/paths.h"

namespace korvel {

namespace {

// O_NONBLOCK keeps a FIFO or a device from stalling the show at open; it is
// refused right after.
FileStatus open_regular(const char* path, int& fd, std::size_t& size) {
  fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return FileStatus::missing;
  if (fd < 0)
    return errno == EACCES || errno == EPERM ? FileStatus::denied : FileStatus::unreadable;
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
    case FileStatus::denied:
      return "Permission denied";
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

namespace {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A fresh name beside path for the new file: ".NAME.PID-N.part" in its folder.
int create_beside(const std::string& path, mode_t mode, std::string& temp) {
  const std::string folder = folder_in_path(path);
  const std::string name = name_in_path(path);
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) +
           ".part";
    const int fd =
        open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A new file open beside the one it is to replace.
struct FileReplacement {
  int fd = -1;
  std::string path;  // the name it takes
  std::string temp;  // its name until then
};

bool end_replacement(FileReplacement& replacement, bool keep, std::string& why);

bool begin_replacement(const std::string& path, const std::vector<std::string>& inputs,
                       FileReplacement& out, std::string& why) {
  out = FileReplacement{};
  struct stat old {};
  const bool exists = lstat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) {
    why = std::strerror(errno);
    return false;
  }
  if (exists && S_ISLNK(old.st_mode)) {
    why = "is a symbolic link: a file is never written through one";
    return false;
  }
  if (exists && !S_ISREG(old.st_mode)) {
    why = "is not a regular file";
    return false;
  }
  for (const std::string& input : inputs) {
    struct stat in {};
    if (exists && stat(input.c_str(), &in) == 0 && in.st_dev == old.st_dev &&
        in.st_ino == old.st_ino) {
      why = "is the input (" + input + "): an output never replaces what it is made from";
      return false;
    }
  }
  out.fd = create_beside(path, exists ? (old.st_mode & 07777) : 0666, out.temp);
  // The mode given at creation is cut by the umask; a replaced file keeps its own.
  if (out.fd >= 0 && exists && fchmod(out.fd, old.st_mode & 07777) != 0) {
    const int saved = errno;
    end_replacement(out, false, why);
    errno = saved;
  }
  if (out.fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  out.path = path;

  return true;
}

bool end_replacement(FileReplacement& replacement, bool keep, std::string& why) {
  if (replacement.fd < 0) return false;
  // A full disk shows in the writes (or at close), before the rename: no
  // fsync is needed for the old file to stay whole, and snapshots written
  // thousands of times over would pay for one each time.
  bool ok = keep;
  int saved = errno;
  if (close(replacement.fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  replacement.fd = -1;
  if (ok && rename(replacement.temp.c_str(), replacement.path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) unlink(replacement.temp.c_str());
  if (!ok && keep) why = std::strerror(saved);
  return ok;
}

}  // namespace

bool replace_file(const std::string& path, std::string_view bytes,
                  const std::vector<std::string>& inputs, std::string& why) {
  FileReplacement replacement;
  if (!begin_replacement(path, inputs, replacement, why)) return false;
  if (!write_all(replacement.fd, bytes)) {
    why = std::strerror(errno);
    end_replacement(replacement, false, why);
    return false;
  }
  return end_replacement(replacement, true, why);
}

}  // namespace korvel

// Opening the show's input files: only a regular file counts as one.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

// A descriptor of the file at path, or -1 when it cannot be opened or is not
// a regular file. O_NONBLOCK keeps a FIFO or a device from stalling the show
// at open.
inline int open_regular_file(const char* path) {
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace korvel

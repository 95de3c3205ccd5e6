#include "slides/background.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvel {

BackgroundImage background_image;

namespace {

constexpr off_t image_offset = 7;

// Reads exactly `count` bytes from `offset` on; 0 when the file ends first.
int read_exactly(int fd, std::uint8_t* out, std::size_t count, off_t offset) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t got = pread(fd, out + done, count - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return 0;
    done += static_cast<std::size_t>(got);
  }
  return 1;
}

}  // namespace

int load_background(const char* path, BackgroundImage& image) {
  // O_NONBLOCK keeps a FIFO or a device from stalling the show at open.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat info;
  int ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (ok) ok = read_exactly(fd, image.bytes, sizeof image.bytes, image_offset);
  if (close(fd) != 0) ok = 0;
  return ok;
}

}  // namespace korvel

#include "slides/background.h"

#include <unistd.h>

#include <cerrno>

#include "slides/regular_file.h"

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
  int fd = open_regular_file(path);
  if (fd < 0) return 0;
  int ok = read_exactly(fd, image.bytes, sizeof image.bytes, image_offset);
  if (close(fd) != 0) ok = 0;
  return ok;
}

}  // namespace korvel

// Background files of any length and content: the load succeeds exactly
// when 4000 bytes follow the header, and then holds those bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "slides/background.h"

using namespace korvel;

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

const std::string& scratch_path() {
  static const std::string path = [] {
    char pattern[] = "/tmp/korvel-background-fuzz-XXXXXX";
    int fd = mkstemp(pattern);
    check(fd >= 0);
    close(fd);
    return std::string(pattern);
  }();
  return path;
}

void remove_scratch() { unlink(scratch_path().c_str()); }

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
  check(fd >= 0);
  std::size_t done = 0;
  while (done < size) {
    ssize_t wrote = write(fd, data + done, size - done);
    check(wrote > 0);
    done += static_cast<std::size_t>(wrote);
  }
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int cleanup = std::atexit(remove_scratch);
  (void)cleanup;
  const std::string& path = scratch_path();
  write_file(path, data, size);
  static BackgroundImage image;
  int loaded = load_background(path.c_str(), image);
  bool long_enough = size >= 7 + sizeof image.bytes;
  check(loaded == (long_enough ? 1 : 0));
  if (loaded) check(std::memcmp(image.bytes, data + 7, sizeof image.bytes) == 0);
  return 0;
}

// A fresh scratch file holding one fuzz input, for the targets that read
// through a file's path. The caller removes it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace korvel::fuzz {

// /tmp/korvel-NAME-XXXXXX with the bytes; a failure to make it ends the run.
inline std::string write_scratch_file(const char* name, const std::uint8_t* data,
                                      std::size_t size) {
  std::string pattern = std::string("/tmp/korvel-") + name + "-XXXXXX";
  const int fd = mkstemp(pattern.data());
  for (std::size_t done = 0; fd >= 0 && done < size;) {
    const ssize_t wrote = write(fd, data + done, size - done);
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  if (fd < 0 || lseek(fd, 0, SEEK_END) != static_cast<off_t>(size) || close(fd) != 0) {
    std::fprintf(stderr, "%s: the scratch file cannot be written\n", name);
    std::abort();
  }
  return pattern;
}

}  // namespace korvel::fuzz

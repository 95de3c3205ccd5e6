// What the fuzz targets share: a check that ends the run (libFuzzer keeps the
// input), the input read byte by byte, the test that a message built from
// outside bytes is text a terminal only prints, and scratch files and
// folders for targets that read through a path.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::fuzz {

// Ends the run with `what` on standard error when the condition fails.
inline void check(bool condition, const char* what = "a check failed") {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Valid UTF-8 with no C0 control (line feed allowed where lines is true),
// no DEL and no C1 control, in either its one-byte or its UTF-8 form.
inline bool only_printable(std::string_view text, bool lines = false) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (lead < 0x80) {
      if ((lead < 0x20 && !(lines && lead == '\n')) || lead == 0x7F) return false;
      ++at;
      continue;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size()) return false;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[at + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    if (code < 0xA0) return false;  // C1 controls, and overlong forms of ASCII
    at += length;
  }
  return true;
}

// The input read a byte at a time, for targets that build their case from
// it: past the end every byte reads as 0.
struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool empty() const { return at >= size; }
  std::uint8_t next() { return at < size ? data[at++] : 0; }
  // Up to `most` bytes, as many as the next byte says.
  std::string text(std::size_t most) {
    std::string out;
    for (std::size_t n = next() % (most + 1); n > 0 && at < size; --n)
      out += static_cast<char>(next());
    return out;
  }
};

// A fresh folder /tmp/korvel-NAME-XXXXXX for the run, removed with what it
// holds when the run ends; a failure to make it ends the run.
inline std::string scratch_folder(const char* name) {
  std::string pattern = std::string("/tmp/korvel-") + name + "-XXXXXX";
  check(mkdtemp(pattern.data()) != nullptr, "no scratch folder");
  static std::vector<std::string> folders;
  if (folders.empty()) {
    std::atexit([] {
      std::error_code ignored;
      for (const std::string& folder : folders) std::filesystem::remove_all(folder, ignored);
    });
  }
  folders.push_back(pattern);
  return pattern;
}

// /tmp/korvel-NAME-XXXXXX with the bytes; a failure to make it ends the run.
// The caller removes it.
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

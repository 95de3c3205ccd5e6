/*
 * Loads a whole font file into memory in chunks, with a size cap and a message on failure.
 */
#include "export/font_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korvel {

namespace {
constexpr std::size_t font_size_limit = 16u << 20;
}

bool read_font_file(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  char buffer[8192];
  std::size_t count;
  // Stops at the first chunk past the limit, so an oversized file is noticed without being read
  // whole.
  while (bytes.size() <= font_size_limit &&
         (count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.append(buffer, count);
  const bool ok = std::ferror(file) == 0 && bytes.size() <= font_size_limit;
  std::fclose(file);
  if (!ok) error = path + ": cannot be read as a font file";
  return ok;
}

}  // namespace korvel

#include "bench/cast_times.h"

#include <cstdlib>
#include <fstream>

namespace korvel {
namespace {

// Bytes a JSON string stands for, from its opening quote at text[i]. The
// recorder escapes only controls, the quote and the backslash, each one byte.
bool string_bytes(const std::string& text, std::size_t i, std::size_t* bytes) {
  *bytes = 0;
  for (++i; i < text.size(); ++i) {
    if (text[i] == '"') return true;
    if (text[i] == '\\') i += i + 1 < text.size() && text[i + 1] == 'u' ? 5 : 1;
    ++*bytes;
  }
  return false;
}

}  // namespace

bool read_cast_times(const std::string& path, CastTimes& times) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  times = CastTimes{};
  std::string line;
  std::size_t offset = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != '[') continue;  // the header
    char* end = nullptr;
    const double at = std::strtod(line.c_str() + 1, &end);
    const std::size_t code = static_cast<std::size_t>(end - line.c_str()) + 2;
    if (code + 3 >= line.size() || line[code - 1] != '"') return false;
    const auto at_us = static_cast<std::int64_t>(at * 1e6 + 0.5);
    if (line[code] == 'm') times.markers_us.push_back(at_us);
    if (line[code] != 'o') continue;
    std::size_t bytes = 0;
    if (!string_bytes(line, code + 3, &bytes)) return false;
    offset += bytes;
    times.writes.push_back({at_us, offset});
  }
  return true;
}

}  // namespace korvel

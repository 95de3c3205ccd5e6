#include "deck/file_io.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/terminal/codec/cp437.h"

namespace korvel::deck {

bool read_whole_file(const std::string& path, std::string& bytes, std::string& error) {
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) {
    error = code ? code.message() : "not a regular file";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  bytes.clear();
  char buffer[1 << 16];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > max_input_bytes) {
      error = "it is bigger than " + std::to_string(max_input_bytes >> 20) + " MB";
      return false;
    }
  }
  if (file.bad()) error = "read error";
  return !file.bad();
}

bool write_whole_file(const std::string& path, std::string_view bytes, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) error = std::strerror(errno);
  return static_cast<bool>(file);
}

std::string file_stem(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

std::string file_extension(const std::string& path) {
  return std::filesystem::path(path).extension().string();
}

std::string printable(std::string_view cp437) {
  std::string out;
  for (char c : cp437) out += cp437_utf8(static_cast<std::uint8_t>(c));
  return out;
}

}  // namespace korvel::deck

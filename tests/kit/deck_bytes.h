// Slide files as bytes, for tests that write their own small decks.
#pragma once

#include <cstdint>
#include <string>

namespace korvel::test {

// The 4007 bytes of a background whose every cell is fill in attr: a memory
// dump's seven header bytes (skipped when read), then 2000 cells.
inline std::string background_bytes(std::uint8_t fill, std::uint8_t attr) {
  std::string bytes("\xFD\x00\xB8\x00\x00\xA0\x0F", 7);
  for (int cell = 0; cell < 2000; ++cell) {
    bytes += static_cast<char>(fill);
    bytes += static_cast<char>(attr);
  }
  return bytes;
}

}  // namespace korvel::test

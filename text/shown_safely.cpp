#include "text/shown_safely.h"

#include <cstdint>

namespace korvel {

namespace {

// The length of the valid UTF-8 character that starts at bytes[at], 0 when
// none does. Overlong forms, surrogates and C1 controls count as invalid.
std::size_t utf8_length(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(bytes[at]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > bytes.size()) return 0;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(bytes[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  constexpr char32_t least[] = {0, 0, 0xA0, 0x800, 0x10000};
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code < least[length] || surrogate || code > 0x10FFFF ? 0 : length;
}

void append_hex(std::string& out, std::uint8_t byte) {
  constexpr char digits[] = "0123456789abcdef";
  out += "\\x";
  out += digits[byte >> 4];
  out += digits[byte & 0x0F];
}

}  // namespace

std::string shown_safely(std::string_view bytes, std::size_t limit) {
  std::string out;
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<std::uint8_t>(bytes[at]);
    std::string piece;
    std::size_t used = 1;
    if (byte == 0x1B) {
      piece = "\\e";
    } else if (byte < 0x20 || byte == 0x7F) {
      append_hex(piece, byte);
    } else if (byte < 0x80) {
      piece = static_cast<char>(byte);
    } else if ((used = utf8_length(bytes, at)) > 0) {
      piece = bytes.substr(at, used);
    } else {
      used = 1;
      append_hex(piece, byte);
    }
    if (out.size() + piece.size() > limit) return out + "...";
    out += piece;
    at += used;
  }
  return out;
}

}  // namespace korvel

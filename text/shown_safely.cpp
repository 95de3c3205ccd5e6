/*
 * Turns the input into pieces, one character at a time: a character that may stay is its own
 * piece, any other byte becomes an escape.
 */
#include "text/shown_safely.h"

#include <cstdint>

#include "text/utf8.h"

namespace korvel {

namespace {

void append_hex(std::string& out, std::uint8_t byte) {
  constexpr char digits[] = "0123456789ABCDEF";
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
    const Utf8Char c = decode_utf8(bytes.substr(at));
    if (byte == 0x1B) {
      piece = "\\e";
    } else if (byte < 0x20 || byte == 0x7F) {
      append_hex(piece, byte);
    } else if (byte < 0x80) {
      piece = static_cast<char>(byte);
    } else if (c.valid && c.code >= 0xA0) {  // C1 controls are shown as bytes
      used = c.length;
      piece = bytes.substr(at, used);
    } else {
      // Here used stays 1, so C2 9B comes out as \xC2\x9B over two passes.
      append_hex(piece, byte);
    }
    // A piece goes in whole or not at all, and the dots come on top of limit.
    if (out.size() + piece.size() > limit) return out + "...";
    out += piece;
    at += used;
  }
  return out;
}

}  // namespace korvel

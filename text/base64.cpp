/*
 * Converts byte strings to padded base64 text and back. Both directions work through a 24-bit
 * chunk that holds three bytes or four digits, and the decoder accepts only the form the encoder
 * writes.
 */
#include "text/base64.h"

#include <cstdint>

namespace korvel {

namespace {

constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int digit_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string base64(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    // The cast to unsigned keeps bytes from 0x80 up from spreading sign bits over the chunk. A
    // lone "M" (0x4D) gives digits 19 and 16, so "TQ==".
    std::uint32_t chunk = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (left > 1) chunk |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    if (left > 2) chunk |= static_cast<std::uint8_t>(bytes[i + 2]);
    out += digits[(chunk >> 18) & 63];
    out += digits[(chunk >> 12) & 63];
    out += left > 1 ? digits[(chunk >> 6) & 63] : '=';
    out += left > 2 ? digits[chunk & 63] : '=';
  }
  return out;
}

// Empty text decodes to nothing and succeeds. After a false return, out may still hold the groups
// decoded before the bad one.
bool base64_decode(const std::string& text, std::string& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    // Padding counts only in the last group; elsewhere '=' has no digit value and fails.
    if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
    std::uint32_t chunk = 0;
    for (int k = 0; k < 4; ++k) {
      int v = k >= 4 - pad ? 0 : digit_value(text[i + k]);
      if (v < 0) return false;
      chunk = chunk << 6 | static_cast<std::uint32_t>(v);
    }
    // The bits that padding stands for must be zero: one text, one value.
    if ((pad == 1 && (chunk & 0xFF)) || (pad == 2 && (chunk & 0xFFFF))) return false;
    out += static_cast<char>(chunk >> 16);
    if (pad < 2) out += static_cast<char>(chunk >> 8 & 0xFF);
    if (pad < 1) out += static_cast<char>(chunk & 0xFF);
  }
  return true;
}

}  // namespace korvel

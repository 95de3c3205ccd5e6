#include "text/utf8.h"

#include <cstdint>

namespace korvel {

Utf8Char decode_utf8(std::string_view bytes) {
  Utf8Char c;
  if (bytes.empty()) return c;
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  c.length = 1;
  if (lead < 0x80) {
    c.code = lead;
    c.valid = true;
    return c;
  }
  // C0, C1 and F5 to FF begin no character (nor do continuation bytes).
  if (lead < 0xC2 || lead > 0xF4) return c;
  const std::size_t announced = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  char32_t code = lead & (0x7F >> announced);
  while (c.length < announced && c.length < bytes.size() &&
         (static_cast<std::uint8_t>(bytes[c.length]) & 0xC0) == 0x80) {
    code = code << 6 | (static_cast<std::uint8_t>(bytes[c.length]) & 0x3F);
    ++c.length;
  }
  // Overlong forms (a line feed written in two bytes), surrogates and code
  // points past Unicode are not UTF-8.
  constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  c.valid = c.length == announced && code >= least[announced] &&
            !(code >= 0xD800 && code <= 0xDFFF) && code <= 0x10FFFF;
  c.code = c.valid ? code : 0;
  return c;
}

void append_utf8(std::string& out, char32_t code) {
  char bytes[4];
  out.append(bytes, encode_utf8(code, bytes));
}

bool utf8_likely(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return true;
  int sequences = 0;
  bool longer_than_a_pair = false;
  for (std::size_t at = 0; at < bytes.size();) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const Utf8Char c = decode_utf8(bytes.substr(at));
    if (!c.valid) return false;
    ++sequences;
    longer_than_a_pair |= c.length > 2;
    at += c.length;
  }
  return sequences > 1 || longer_than_a_pair;
}

}  // namespace korvel

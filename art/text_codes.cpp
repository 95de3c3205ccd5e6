/*
 * Decodes one UTF-8 character or reads one hexadecimal digit per call and keeps no state, so a
 * caller walks its text by the returned length and must stop on 0.
 */
#include "art/text_codes.h"

#include <cstdint>

namespace korvel::art {

std::size_t decode_utf8(std::string_view rest, char32_t& code) {
  if (rest.empty()) return 0;
  auto lead = static_cast<std::uint8_t>(rest[0]);
  std::size_t length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
  if (length == 0 || length > rest.size()) return 0;
  // The mask keeps the lead byte's payload bits, 0x0F for three bytes: E2 82 AC gives 0x2, then
  // 0x82, then 0x20AC.
  code = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<std::uint8_t>(rest[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  // Overlong forms (a line feed written in two bytes), surrogates and code
  // points past Unicode are not UTF-8.
  constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  // `code` is already overwritten here, so it means something only when the result is not 0.
  if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace korvel::art

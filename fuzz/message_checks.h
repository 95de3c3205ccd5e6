// What every fuzz target that builds a message from outside bytes checks of
// it: the message is text a terminal only prints.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvel::fuzz {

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

}  // namespace korvel::fuzz

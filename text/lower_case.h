// Names compared in any case: slide names, file extensions, colour names.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace korvel {

// The text with each letter in lower case, byte by byte.
inline std::string lower_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace korvel

// Base64 (RFC 4648, with padding): fonts in exported pages, screens in the
// broadcast stream.
#pragma once

#include <string>

namespace korvel {

std::string base64(const std::string& bytes);

// False when text is not base64 (wrong length, a foreign character, bits
// after the padding); out then holds nothing useful.
bool base64_decode(const std::string& text, std::string& out);

}  // namespace korvel

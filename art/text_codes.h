// The characters of text files and sources: UTF-8 sequences and hexadecimal
// digits, read the same way by the art readers and the deck's text sources.
#pragma once

#include <cstddef>
#include <string_view>

namespace korvel::art {

// The UTF-8 character at the start of `rest` and its length; 0 when it is
// not well formed (a bad lead byte, a missing or wrong continuation byte, an
// overlong form, a surrogate, past U+10FFFF).
std::size_t decode_utf8(std::string_view rest, char32_t& code);

// 0-15 for 0-9, a-f and A-F; -1 for any other character.
int hex_digit(char c);

}  // namespace korvel::art

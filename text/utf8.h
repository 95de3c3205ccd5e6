// UTF-8, read strictly and written: the one decoder and the one encoder of
// the product.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvel {

// The character that starts some bytes.
struct Utf8Char {
  char32_t code = 0;
  // Bytes it takes. A sequence that is not well formed (a missing
  // continuation byte, an overlong form, a surrogate, a code point past
  // U+10FFFF) takes its lead byte and the continuation bytes that follow it,
  // up to as many as the lead byte announces: what one replacement
  // character stands for. A byte that begins no character (a continuation
  // byte, C0, C1, F5 to FF) takes itself. 0 only for no bytes at all.
  std::size_t length = 0;
  bool valid = false;
};

Utf8Char decode_utf8(std::string_view bytes);

// The UTF-8 bytes of a Unicode scalar value (not a surrogate, at most
// U+10FFFF) into out; returns how many (1 to 4).
constexpr std::size_t encode_utf8(char32_t code, char (&out)[4]) {
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  std::size_t length = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  constexpr unsigned char lead_bits[] = {0, 0, 0xC0, 0xE0, 0xF0};
  for (std::size_t k = length - 1; k > 0; --k) {
    out[k] = static_cast<char>(0x80 | (code & 0x3F));
    code >>= 6;
  }
  out[0] = static_cast<char>(lead_bits[length] | code);
  return length;
}

void append_utf8(std::string& out, char32_t code);

// Whether bytes that may be code page 437 are more likely UTF-8: they begin
// with the byte order mark, or every byte above 0x7F belongs to a valid
// sequence and there is more than one pair's worth of them (two sequences or
// more, or one of three or four bytes). Code page 437 box drawing makes a
// valid pair now and then (`─┐` is C4 BF); art in it rarely makes more.
bool utf8_likely(std::string_view bytes);

}  // namespace korvel

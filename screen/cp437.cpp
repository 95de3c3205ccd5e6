#include "screen/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "text/utf8.h"

namespace korvel {
namespace {

// The bytes 0x00-0x1F and 0x7F show as pictures on the PC screen, and the
// upper half holds accented letters, box drawing and mathematics.
constexpr char32_t low_glyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t high_glyphs[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

// Characters that other code pages and fonts use for the same PC glyph.
constexpr std::pair<char32_t, std::uint8_t> look_alikes[] = {
    {0x03B2, 0xE1},  // Greek beta for the sharp s
    {0x03BC, 0xE6},  // Greek mu for the micro sign
    {0x2126, 0xEA},  // ohm sign
    {0x2211, 0xE4},  // n-ary summation
    {0x2208, 0xEE},  // element of
};

constexpr char32_t glyph_of(int byte) {
  if (byte < 0x20) return low_glyphs[byte];
  if (byte == 0x7F) return 0x2302;
  if (byte < 0x80) return static_cast<char32_t>(byte);
  return high_glyphs[byte - 0x80];
}

using Utf8 = std::array<char, 4>;  // at most three bytes here, and the zero

constexpr Utf8 encode(char32_t c) {
  Utf8 out{};
  char bytes[4] = {};
  const std::size_t length = encode_utf8(c, bytes);
  for (std::size_t k = 0; k < length; ++k) out[k] = bytes[k];
  return out;
}

constexpr std::array<Utf8, 256> build_utf8() {
  std::array<Utf8, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = encode(glyph_of(b));
  return table;
}

constexpr std::array<Utf8, 256> utf8_table = build_utf8();

struct Reverse {
  char32_t code_point;
  std::uint8_t byte;
};

// Sorted by code point, for a binary search; the glyph of byte 0x00 is the
// blank, which is byte 0x20 again, so only the pictures and the upper half go in.
constexpr std::array<Reverse, 160> build_reverse() {
  std::array<Reverse, 160> table{};
  std::size_t n = 0;
  for (int b = 1; b < 0x20; ++b) table[n++] = {glyph_of(b), static_cast<std::uint8_t>(b)};
  table[n++] = {0x2302, 0x7F};
  for (int b = 0x80; b < 0x100; ++b) table[n++] = {glyph_of(b), static_cast<std::uint8_t>(b)};
  std::sort(table.begin(), table.end(),
            [](const Reverse& a, const Reverse& b) { return a.code_point < b.code_point; });
  return table;
}

constexpr std::array<Reverse, 160> reverse_table = build_reverse();

}  // namespace

const char* cp437_utf8(std::uint8_t byte) { return utf8_table[byte].data(); }

char32_t cp437_code_point(std::uint8_t byte) { return glyph_of(byte); }

int cp437_from_unicode(char32_t code_point) {
  if (code_point < 0x80) return static_cast<int>(code_point);
  auto it = std::lower_bound(reverse_table.begin(), reverse_table.end(), code_point,
                             [](const Reverse& entry, char32_t c) { return entry.code_point < c; });
  if (it != reverse_table.end() && it->code_point == code_point) return it->byte;
  for (const auto& [alike, byte] : look_alikes) {
    if (alike == code_point) return byte;
  }
  return -1;
}

}  // namespace korvel

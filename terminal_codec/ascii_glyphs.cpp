#include "terminal_codec/ascii_glyphs.h"

#include <cstring>

namespace korvel {
namespace {

struct GlyphRow {
  // Used as an index into the 128 entries of GlyphCaps::acs, so it must stay below 0x80.
  char vt100;     // its VT100 line-drawing name, 0: not a line-drawing glyph
  // Needed in every row, even those with a VT100 name, since the terminal may not offer that name.
  char stand_in;  // the nearest ASCII character
};

// Double lines share the single lines' names: VT100 has no double lines.
constexpr GlyphRow glyph_rows[256] = {
    {0, ' '},   {0, 'o'},   {0, 'o'},   {0, '*'},
    {'`', '*'}, {0, '*'},   {0, '*'},   {'~', 'o'},  // 00
    {0, '#'},   {0, 'o'},   {0, '#'},   {0, 'o'},
    {0, 'o'},   {0, 'd'},   {0, 'd'},   {0, '*'},  // 08
    {'+', '>'}, {',', '<'}, {0, '|'},   {0, '!'},
    {0, 'P'},   {0, 'S'},   {0, '_'},   {0, '|'},  // 10
    {'-', '^'}, {'.', 'v'}, {'+', '>'}, {',', '<'},
    {0, 'L'},   {0, '-'},   {'-', '^'}, {'.', 'v'},  // 18
    {0, ' '},   {0, '!'},   {0, '"'},   {0, '#'},
    {0, '$'},   {0, '%'},   {0, '&'},   {0, '\''},  // 20
    {0, '('},   {0, ')'},   {0, '*'},   {0, '+'},
    {0, ','},   {0, '-'},   {0, '.'},   {0, '/'},  // 28
    {0, '0'},   {0, '1'},   {0, '2'},   {0, '3'},
    {0, '4'},   {0, '5'},   {0, '6'},   {0, '7'},  // 30
    {0, '8'},   {0, '9'},   {0, ':'},   {0, ';'},
    {0, '<'},   {0, '='},   {0, '>'},   {0, '?'},  // 38
    {0, '@'},   {0, 'A'},   {0, 'B'},   {0, 'C'},
    {0, 'D'},   {0, 'E'},   {0, 'F'},   {0, 'G'},  // 40
    {0, 'H'},   {0, 'I'},   {0, 'J'},   {0, 'K'},
    {0, 'L'},   {0, 'M'},   {0, 'N'},   {0, 'O'},  // 48
    {0, 'P'},   {0, 'Q'},   {0, 'R'},   {0, 'S'},
    {0, 'T'},   {0, 'U'},   {0, 'V'},   {0, 'W'},  // 50
    {0, 'X'},   {0, 'Y'},   {0, 'Z'},   {0, '['},
    {0, '\\'},  {0, ']'},   {0, '^'},   {0, '_'},  // 58
    {0, '`'},   {0, 'a'},   {0, 'b'},   {0, 'c'},
    {0, 'd'},   {0, 'e'},   {0, 'f'},   {0, 'g'},  // 60
    {0, 'h'},   {0, 'i'},   {0, 'j'},   {0, 'k'},
    {0, 'l'},   {0, 'm'},   {0, 'n'},   {0, 'o'},  // 68
    {0, 'p'},   {0, 'q'},   {0, 'r'},   {0, 's'},
    {0, 't'},   {0, 'u'},   {0, 'v'},   {0, 'w'},  // 70
    {0, 'x'},   {0, 'y'},   {0, 'z'},   {0, '{'},
    {0, '|'},   {0, '}'},   {0, '~'},   {0, '^'},  // 78
    {0, 'C'},   {0, 'u'},   {0, 'e'},   {0, 'a'},
    {0, 'a'},   {0, 'a'},   {0, 'a'},   {0, 'c'},  // 80
    {0, 'e'},   {0, 'e'},   {0, 'e'},   {0, 'i'},
    {0, 'i'},   {0, 'i'},   {0, 'A'},   {0, 'A'},  // 88
    {0, 'E'},   {0, 'a'},   {0, 'A'},   {0, 'o'},
    {0, 'o'},   {0, 'o'},   {0, 'u'},   {0, 'u'},  // 90
    {0, 'y'},   {0, 'O'},   {0, 'U'},   {0, 'c'},
    {'}', 'L'}, {0, 'Y'},   {0, 'P'},   {0, 'f'},  // 98
    {0, 'a'},   {0, 'i'},   {0, 'o'},   {0, 'u'},
    {0, 'n'},   {0, 'N'},   {0, 'a'},   {0, 'o'},  // A0
    {0, '?'},   {0, '-'},   {0, '-'},   {0, '/'},
    {0, '/'},   {0, '!'},   {0, '<'},   {0, '>'},  // A8
    {0, '.'},   {0, ':'},   {0, '%'},   {'x', '|'},
    {'u', '+'}, {'u', '+'}, {'u', '+'}, {'k', '+'},  // B0
    {'k', '+'}, {'u', '+'}, {'x', '|'}, {'k', '+'},
    {'j', '+'}, {'j', '+'}, {'j', '+'}, {'k', '+'},  // B8
    {'m', '+'}, {'v', '+'}, {'w', '+'}, {'t', '+'},
    {'q', '-'}, {'n', '+'}, {'t', '+'}, {'t', '+'},  // C0
    {'m', '+'}, {'l', '+'}, {'v', '+'}, {'w', '+'},
    {'t', '+'}, {'q', '='}, {'n', '+'}, {'v', '+'},  // C8
    {'v', '+'}, {'w', '+'}, {'w', '+'}, {'m', '+'},
    {'m', '+'}, {'l', '+'}, {'l', '+'}, {'n', '+'},  // D0
    {'n', '+'}, {'j', '+'}, {'l', '+'}, {'0', '#'},
    {0, '_'},   {0, '['},   {0, ']'},   {0, '"'},  // D8
    {0, 'a'},   {0, 'B'},   {0, 'G'},   {'{', 'p'},
    {0, 'S'},   {0, 's'},   {0, 'u'},   {0, 't'},  // E0
    {0, 'F'},   {0, 'O'},   {0, 'O'},   {0, 'd'},
    {0, '8'},   {0, 'f'},   {0, 'e'},   {0, 'n'},  // E8
    {0, '='},   {'g', '+'}, {'z', '>'}, {'y', '<'},
    {0, '('},   {0, ')'},   {0, '/'},   {0, '~'},  // F0
    {'f', 'o'}, {'~', '.'}, {0, '.'},   {0, 'v'},
    {0, 'n'},   {0, '2'},   {0, '#'},   {0, ' '},  // F8
};

}  // namespace

GlyphCaps ascii_glyph_caps(const char* acs_on, const char* acs_off, const char* acsc) {
  GlyphCaps caps;
  caps.ascii = true;
  // All three strings are needed: without acs_off, for instance, there would be no way back to
  // plain text. The null tests also come before acs_on[0] is read.
  if (acs_on == nullptr || acs_off == nullptr || acsc == nullptr || acs_on[0] == 0) return caps;
  caps.acs_on = acs_on;
  caps.acs_off = acs_off;
  const std::size_t length = std::strlen(acsc);
  // Takes whole pairs only: "qqx" gives q its byte and the odd x is ignored. If a name comes
  // twice, the later usable pair wins.
  for (std::size_t i = 0; i + 1 < length; i += 2) {
    // Unsigned, so a byte above 0x7F can't become a negative index where char is signed.
    auto name = static_cast<unsigned char>(acsc[i]);
    auto byte = static_cast<unsigned char>(acsc[i + 1]);
    // Only bytes that are printable ASCII may reach the terminal.
    if (name < 0x80 && byte > 0x20 && byte < 0x7F) caps.acs[name] = static_cast<char>(byte);
  }
  return caps;
}

AsciiGlyph ascii_glyph(std::uint8_t character, const GlyphCaps& caps) {
  const GlyphRow& row = glyph_rows[character];
  const auto name = static_cast<unsigned char>(row.vt100);
  // Glyph 0xCD has the name 'q': with the pair "qq" it is sent as 'q' in the alternate set,
  // without a pair for q as '='.
  if (name != 0 && !caps.acs_on.empty() && caps.acs[name] != 0) return {caps.acs[name], true};
  return {row.stand_in, false};
}

Charset choose_charset(Charset requested, const char* codeset) {
  if (requested != Charset::automatic) return requested;
  // Tested first because strcmp must not be given a null pointer.
  if (codeset == nullptr) return Charset::ascii;
  // The match is exact, case and hyphen included: "utf8" gives ASCII.
  return std::strcmp(codeset, "UTF-8") == 0 ? Charset::utf8 : Charset::ascii;
}

}  // namespace korvel

/*
 * Turns UTF-8 text into code page 437 bytes one character at a time, passing through what the code
 * page holds and asking stand_in_for for the rest. That search goes from the cheapest source to
 * the dearest: the two fixed tables, then names and decompositions from the system's Unicode data
 * file, then a code number or a question mark. The file is read on the first character that
 * neither table holds and then kept for the whole process. Warnings and the record of characters
 * already reported live in the caller's Transliterator, so calls sharing one report a character
 * once.
 */
#include "markdown/transliterate.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include "screen/cp437.h"
#include "text/utf8.h"

namespace korvel::markdown {

// The written forms are already code page 437 bytes, not UTF-8, and go to the output unchecked, so
// an entry must not contain a byte that breaks_a_line refuses. This table is searched first:
// U+2713 also lies in the ranges of is_emoji, but its entry here wins.
const StandIn stand_ins[] = {
    {0x2192, "->"},
    {0x2190, "<-"},
    {0x2194, "<->"},
    {0x21D2, "=>"},
    {0x21D0, "<="},
    {0x21D4, "<=>"},
    {0x27F6, "-->"},
    {0x27F5, "<--"},
    {0x2197, "/"},
    {0x2198, "\\"},
    {0x20AC, "EUR"},
    {0x2018, "'"},
    {0x2019, "'"},
    {0x201A, ","},
    {0x201B, "'"},
    {0x201C, "\""},
    {0x201D, "\""},
    {0x201E, "\""},
    {0x2039, "<"},
    {0x203A, ">"},
    {0x2010, "-"},
    {0x2011, "-"},
    {0x2012, "-"},
    {0x2013, "-"},
    {0x2014, "--"},
    {0x2015, "--"},
    {0x2212, "-"},
    {0x2026, "..."},
    {0x2032, "'"},
    {0x2033, "\""},
    {0x2122, "TM"},
    {0x00A9, "(c)"},
    {0x00AE, "(R)"},
    {0x2713, "\xFB"},
    {0x2714, "\xFB"},
    {0x2717, "x"},
    {0x2718, "x"},
    {0x00D7, "x"},
    {0x2260, "!="},
    {0x25CB, "o"},
    {0x266A, "\x0E"},
    {0x00B4, "'"},
    {0x02C6, "^"},
    {0x02DC, "~"},
    {0x00B8, ","},
    {0x00BE, "3/4"},
    {0x2153, "1/3"},
    {0x2154, "2/3"},
    {0x2030, "0/00"},
    {0x2022, "\x07"},
    {0x00A0, " "},
    {0x2002, " "},
    {0x2003, " "},
    {0x2009, " "},
    {0x202F, " "},
    {0x2500, "\xC4"},
    {0x2501, "\xC4"},
    {0x2502, "\xB3"},
    {0x2503, "\xB3"},
    // Dropped: joiners, the byte order mark and the emoji variation selectors.
    {0x200B, ""},
    {0x200C, ""},
    {0x200D, ""},
    {0xFEFF, ""},
    {0xFE0E, ""},
    {0xFE0F, ""},
};
// The header declares the array without a size, so code outside this file needs the count to walk
// it.
const int stand_in_count = sizeof stand_ins / sizeof stand_ins[0];

// GitHub's short names of the emoji seen most in slides; any other emoji
// takes its Unicode name.
const EmojiName emoji_names[] = {
    {0x1F600, "grinning"},
    {0x1F603, "smiley"},
    {0x1F604, "smile"},
    {0x1F601, "grin"},
    {0x1F602, "joy"},
    {0x1F923, "rofl"},
    {0x1F609, "wink"},
    {0x1F642, "slightly_smiling_face"},
    {0x1F60D, "heart_eyes"},
    {0x1F60E, "sunglasses"},
    {0x1F914, "thinking"},
    {0x1F62D, "sob"},
    {0x1F631, "scream"},
    {0x1F644, "roll_eyes"},
    {0x2764, "heart"},
    {0x1F44D, "+1"},
    {0x1F44E, "-1"},
    {0x1F44B, "wave"},
    {0x1F44F, "clap"},
    {0x1F64F, "pray"},
    {0x1F4AA, "muscle"},
    {0x1F44C, "ok_hand"},
    {0x1F449, "point_right"},
    {0x1F448, "point_left"},
    {0x1F446, "point_up_2"},
    {0x1F447, "point_down"},
    {0x1F440, "eyes"},
    {0x1F389, "tada"},
    {0x1F680, "rocket"},
    {0x1F525, "fire"},
    {0x2728, "sparkles"},
    {0x2B50, "star"},
    {0x1F31F, "star2"},
    {0x26A0, "warning"},
    {0x2705, "white_check_mark"},
    {0x274C, "x"},
    {0x2753, "question"},
    {0x2757, "exclamation"},
    {0x1F4A1, "bulb"},
    {0x1F4DD, "memo"},
    {0x1F4DA, "books"},
    {0x1F4D6, "book"},
    {0x1F4BB, "computer"},
    {0x1F4E6, "package"},
    {0x1F4C8, "chart_with_upwards_trend"},
    {0x1F4C9, "chart_with_downwards_trend"},
    {0x1F4CA, "bar_chart"},
    {0x1F528, "hammer"},
    {0x1F527, "wrench"},
    {0x2699, "gear"},
    {0x1F512, "lock"},
    {0x1F511, "key"},
    {0x1F41B, "bug"},
    {0x1F980, "crab"},
    {0x1F40D, "snake"},
    {0x1F427, "penguin"},
    {0x1F433, "whale"},
    {0x1F310, "globe_with_meridians"},
    {0x1F517, "link"},
    {0x1F4C5, "date"},
    {0x23F0, "alarm_clock"},
    {0x231B, "hourglass"},
    {0x2615, "coffee"},
    {0x1F355, "pizza"},
    {0x1F3C6, "trophy"},
    {0x1F3AF, "dart"},
    {0x1F4A5, "boom"},
    {0x1F4AF, "100"},
    {0x26A1, "zap"},
    {0x1F3C1, "checkered_flag"},
    {0x1F6A7, "construction"},
    {0x267B, "recycle"},
    {0x1F4AC, "speech_balloon"},
    {0x1F50D, "mag"},
    {0x1F4CC, "pushpin"},
    {0x1F4CE, "paperclip"},
    {0x1F3A8, "art"},
    {0x1F3B5, "musical_note"},
    {0x1F308, "rainbow"},
    {0x2600, "sunny"},
    {0x2601, "cloud"},
    {0x1F319, "crescent_moon"},
    {0x1F30D, "earth_africa"},
    {0x1F389, "tada"},
    {0x1F381, "gift"},
    {0x1F9EA, "test_tube"},
    {0x1F916, "robot"},
    {0x1F47B, "ghost"},
    {0x1F480, "skull"},
    {0x1F4A9, "hankey"},
    {0x1F648, "see_no_evil"},
};
const int emoji_name_count = sizeof emoji_names / sizeof emoji_names[0];

namespace {

// Bytes a text line cannot hold: they end it, cut it or start an escape.
bool breaks_a_line(int pc) {
  return pc == 0x00 || pc == 0x09 || pc == 0x0A || pc == 0x0D || pc == 0x1A || pc == 0x1B;
}

// The ranges are whole blocks, wider than emoji proper: U+27A1, a dingbat arrow, counts too and is
// written from its Unicode name as ":black_rightwards_arrow:".
bool is_emoji(char32_t c) {
  return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) ||
         (c >= 0x2B00 && c <= 0x2BFF) || (c >= 0x2300 && c <= 0x23FF);
}

// What Debian's unicode-data knows of a character: its name and the first
// character of its decomposition (the letter under an accent).
struct UnicodeEntry {
  std::string name;
  // 0 means no untagged decomposition, and ends the walk in stand_in_for.
  char32_t base = 0;
};

// The table is filled once, even with several threads calling, and not changed afterwards. If the
// data file cannot be opened the loop reads nothing and the table stays empty; lookups then fail
// and stand_in_for falls back to its last two forms.
const std::unordered_map<char32_t, UnicodeEntry>& unicode_data() {
  static std::unordered_map<char32_t, UnicodeEntry> table;
  static std::once_flag once;
  std::call_once(once, [] {
    std::ifstream in("/usr/share/unicode/UnicodeData.txt");
    std::string line;
    while (std::getline(in, line)) {
      std::size_t a = line.find(';');
      std::size_t b = line.find(';', a + 1);
      // One test after both searches is enough: with no first semicolon, a + 1 wraps to 0 and the
      // second search finds none either.
      if (a == std::string::npos || b == std::string::npos) continue;
      // Field 6 (from 1) is the decomposition: "<tag> XXXX ..." or "XXXX ...".
      std::size_t field = b;
      // b is the semicolon after field 2, so three more steps reach the one before field 6. For
      // U+0151 that field is "006F 030B", and strtoul stops at the space, giving the base 0x6F,
      // "o".
      for (int k = 0; k < 3 && field != std::string::npos; ++k) field = line.find(';', field + 1);
      UnicodeEntry entry;
      entry.name = line.substr(a + 1, b - a - 1);
      if (field != std::string::npos) {
        std::size_t end = line.find(';', field + 1);
        std::string decomposition = line.substr(field + 1, end - field - 1);
        if (!decomposition.empty() && decomposition[0] != '<')
          entry.base = static_cast<char32_t>(std::strtoul(decomposition.c_str(), nullptr, 16));
      }
      table.emplace(static_cast<char32_t>(std::strtoul(line.c_str(), nullptr, 16)),
                    std::move(entry));
    }
  });
  return table;
}

std::string short_name(const std::string& unicode_name) {
  std::string out;
  for (char c : unicode_name) {
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold.
    out += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Code page 437 bytes as the UTF-8 of their glyphs, for messages.
std::string shown(const std::string& cp437) {
  std::string out;
  for (char c : cp437) out += cp437_utf8(static_cast<std::uint8_t>(c));
  return out;
}

// A character whose byte would break a line counts as missing, so callers need one test only.
// U+2192 sits at 0x1A in code page 437 and therefore ends up as "->".
int pc_byte(char32_t code) {
  int pc = cp437_from_unicode(code);
  return pc < 0 || breaks_a_line(pc) ? -1 : pc;
}

}  // namespace

std::string stand_in_for(char32_t code) {
  for (const StandIn& s : stand_ins) {
    if (s.code == code) return s.written;
  }
  for (const EmojiName& e : emoji_names) {
    if (e.code == code) return std::string(":") + e.name + ":";
  }
  const auto& data = unicode_data();
  auto found = data.find(code);
  if (found != data.end()) {
    // Heavy and rounded box drawing as the light lines the PC has.
    if (found->second.name.starts_with("BOX DRAWINGS")) {
      std::string light = found->second.name;
      for (const char* word : {"HEAVY", "ARC"}) {
        for (std::size_t at; (at = light.find(word)) != std::string::npos;)
          light.replace(at, std::string_view(word).size(), "LIGHT");
      }
      // U+250F, HEAVY DOWN AND RIGHT, becomes LIGHT DOWN AND RIGHT, the name of U+250C, and is
      // written as that character's byte 0xDA.
      for (char32_t box = 0x2500; box < 0x2580; ++box) {
        auto other = data.find(box);
        if (other != data.end() && other->second.name == light && pc_byte(box) >= 0)
          return std::string(1, static_cast<char>(pc_byte(box)));
      }
      // Half lines: the whole line they are half of.
      if (light.ends_with(" UP") || light.ends_with(" DOWN")) return "\xB3";
      // This must follow the search above: the heavy corner U+2513 also has a name ending in LEFT,
      // but has already returned as 0xBF.
      if (light.ends_with(" LEFT") || light.ends_with(" RIGHT")) return "\xC4";
    }
    if (is_emoji(code)) return ":" + short_name(found->second.name) + ":";
    // An accented letter the PC lacks: the letter without its accent.
    for (char32_t base = found->second.base; base != 0;) {
      int pc = pc_byte(base);
      // Stopping at the first base the PC has keeps as many accents as possible. U+1EA5 gives the
      // a with circumflex, while U+1EAF goes through U+0103, which the PC lacks, down to a plain
      // "a".
      if (pc >= 0) return std::string(1, static_cast<char>(pc));
      auto next = data.find(base);
      base = next == data.end() ? 0 : next->second.base;
    }
  }
  if (is_emoji(code)) {
    char name[16];
    // is_emoji admits at most five hex digits, so the longest result, such as ":U+1FAFF:", takes
    // 10 bytes with its terminator.
    std::snprintf(name, sizeof name, ":U+%04X:", static_cast<unsigned>(code));
    return name;
  }
  return "?";
}

std::string to_cp437(std::string_view utf8, int line, Transliterator& t) {
  std::string out;
  out.reserve(utf8.size());
  // The loop has no step of its own; each pass advances by read.length, which must therefore never
  // be 0.
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Char read = decode_utf8(utf8.substr(at));
    if (!read.valid) {
      out += '?';
      at += read.length;
      continue;
    }
    const char32_t code = read.code;
    const std::size_t taken = read.length;
    std::string_view source = utf8.substr(at, taken);
    at += taken;
    // Tested before the control characters below, which are dropped without a warning; otherwise
    // words parted by a tab would run together.
    if (code == '\t') {
      out += ' ';
      continue;
    }
    if (code < 0x20 || code == 0x7F) continue;
    int pc = pc_byte(code);
    if (pc >= 0) {
      out += static_cast<char>(pc);
      continue;
    }
    std::string written = stand_in_for(code);
    out += written;
    // The null test comes first, so without a warnings list nothing is marked as reported.
    if (t.warnings != nullptr && !t.reported[code]) {
      t.reported[code] = true;
      if (code == 0xFE0F || code == 0xFE0E || code == 0x200D) continue;  // parts of emoji
      t.warnings->push_back(
          {line, "'" + std::string(source) + "' has no code page 437 form: written as " +
                     (written.empty() ? std::string("nothing") : "'" + shown(written) + "'")});
    }
  }
  return out;
}

}  // namespace korvel::markdown

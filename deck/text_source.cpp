#include "deck/text_source.h"

#include <cctype>
#include <cstdio>

#include "art/colour.h"
#include "art/text_codes.h"
#include "art/writers.h"
#include "screen/cp437.h"
#include "text/lower_case.h"
#include "text/shown_safely.h"
#include "text/utf8.h"

namespace korvel::deck {

namespace {

// The position in the table is the colour's PC number, so the order must not change: "blue" is 1
// and "yellow" is 14.
constexpr const char* colour_names[16] = {
    "black",    "blue",         "green",    "cyan",      "red",        "magenta",
    "brown",    "grey",         "darkgrey", "lightblue", "lightgreen", "lightcyan",
    "lightred", "lightmagenta", "yellow",   "white",
};

// NUL ends a stored line, LF starts a new one, CR is dropped and Ctrl-Z ends
// the whole file, so none of them can stand inside a line of text.
bool breaks_the_line(char byte) {
  return byte == '\0' || byte == '\n' || byte == '\r' || byte == 0x1A;
}

// Why the glyph of a control byte cannot be written as itself, and what to
// write instead: the glyph an .ANS export puts in its place.
std::string control_glyph_reason(int pc) {
  struct Reason {
    int byte;
    const char* why;
  };
  constexpr Reason reasons[] = {
      {0x00, "NUL, which ends a line where it stands"},
      {0x09, "a tab, which the show draws as a blank"},
      {0x0A, "a line feed, which ends the line"},
      {0x0D, "a carriage return, which is dropped when the file is read"},
      {0x1A, "Ctrl-Z, which ends a text file: the show reads nothing after it"},
      {0x1B, "ESC, which starts a colour escape"},
  };
  char code[16];
  std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(pc & 0xFF));
  std::string text = "is byte " + std::string(code) + " in code page 437";
  for (const Reason& reason : reasons) {
    if (reason.byte == pc) text += std::string(", ") + reason.why;
  }
  for (const art::StandIn& stand_in : art::ans_stand_ins) {
    if (stand_in.character == pc)
      text += std::string("; write '") + cp437_utf8(stand_in.written_as) +
              "' instead, or \\xHH for another glyph";
  }
  return text;
}

int colour_number(std::string_view name) {
  std::string lower = lower_case(name);
  if (lower == "gray") lower = "grey";
  for (int i = 0; i < 16; ++i) {
    if (lower == colour_names[i]) return i;
  }
  return -1;
}

// Strips spaces only, not tabs. The result is a view into the caller's text and lives no longer
// than that does.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The escape that gives the slide's colour with these colours set.
bool colour_escape(std::string_view name, std::string& bytes) {
  if (trimmed(name) == "reset") {
    bytes = "\x1B[0m";
    return true;
  }
  // The blanks around "on" are part of the search, so letters inside a name do not split it.
  // Without a match, substr(0, on) takes the whole name.
  std::size_t on = name.find(" on ");
  int foreground = colour_number(trimmed(name.substr(0, on)));
  // A background of -1 here means that none was named and goes on to sgr_escape; parse_colour uses
  // black for the same case.
  int background = on == std::string_view::npos ? -1 : colour_number(trimmed(name.substr(on + 4)));
  // Tells a background that was left out from one that is unknown: "white" passes, "white on
  // mauve" does not.
  if (foreground < 0 || (on != std::string_view::npos && background < 0)) return false;
  bytes = art::sgr_escape(foreground, background);
  return true;
}

// The bytes a notation stands for, and how many source bytes it takes; 0 taken
// when it is not one we know.
std::size_t expand_one(std::string_view rest, std::string& bytes) {
  // rest begins with the backslash, so a shorter one is a backslash at the end of the line.
  if (rest.size() < 2) return 0;
  switch (rest[1]) {
    case 'e':
      bytes = "\x1B";
      return 2;
    case '\\':
      bytes = "\\";
      return 2;
    case 'x': {
      if (rest.size() < 4) return 0;
      int high = art::hex_digit(rest[2]), low = art::hex_digit(rest[3]);
      if (high < 0 || low < 0) return 0;
      // \x1B gives 1 * 16 + 11 = 27, the same byte as \e.
      bytes = std::string(1, static_cast<char>(high * 16 + low));
      return 4;
    }
    case 'c': {
      std::size_t end = rest.find('}');
      // With the brace required at index 2, the closing one found is at 3 or later, so end - 3
      // below cannot go under zero. For \c{red} end is 6, the name has 3 characters, and 7 bytes
      // are taken.
      if (rest.size() < 3 || rest[2] != '{' || end == std::string_view::npos) return 0;
      return colour_escape(rest.substr(3, end - 3), bytes) ? end + 1 : 0;
    }
    default:
      return 0;
  }
}

// A character written as itself: its code page 437 byte.
bool expand_character(std::string_view rest, std::size_t& taken, char& byte, std::string& error) {
  const Utf8Char c = decode_utf8(rest);
  const char32_t code = c.code;
  taken = c.length;
  if (!c.valid) {
    error = "is not UTF-8";
    return false;
  }
  int pc = cp437_from_unicode(code);
  if (pc < 0) {
    error = "'" + shown_safely(rest.substr(0, taken)) + "' has no code page 437 form";
    return false;
  }
  // The bytes themselves would end or cut the line, or the file.
  if (code < 0x80 && breaks_the_line(static_cast<char>(pc))) {
    error = "holds the control byte itself, which " + control_glyph_reason(pc);
    return false;
  }
  // The glyphs of the control bytes would be read back as tab, escape or line end.
  if (code >= 0x80 && (breaks_the_line(static_cast<char>(pc)) || pc == 0x09 || pc == 0x1B)) {
    error = "'" + shown_safely(rest.substr(0, taken)) + "' " + control_glyph_reason(pc);
    return false;
  }
  byte = static_cast<char>(pc);
  return true;
}

bool expand_escape(std::string_view rest, std::size_t& taken, std::string& bytes,
                   std::string& error) {
  taken = expand_one(rest, bytes);
  if (taken == 0) {
    error = "unknown notation (use \\e, \\xHH, \\\\ or \\c{COLOUR})";
    return false;
  }
  // \xHH can name any byte, so \x0A and \x1A are caught here, while \x1B passes just as \e does.
  if (bytes.size() == 1 && breaks_the_line(bytes[0])) {
    error = "names a byte that ends or cuts the line";
    return false;
  }
  return true;
}

}  // namespace

bool expand_notation(std::string_view source, std::string& out, std::string& error) {
  out.clear();
  // Counts characters and notations, not bytes: \x41 is one column, and so is a character of
  // several UTF-8 bytes.
  int column = 1;
  for (std::size_t at = 0; at < source.size(); ++column) {
    std::size_t taken = 0;
    // Starts with one byte so that expand_character has a place to write its result; expand_escape
    // replaces the whole string.
    std::string bytes(1, '\0');
    bool done = source[at] == '\\' ? expand_escape(source.substr(at), taken, bytes, error)
                                   : expand_character(source.substr(at), taken, bytes[0], error);
    if (!done) {
      error = "column " + std::to_string(column) + ": " + error;
      return false;
    }
    out += bytes;
    at += taken;
  }
  return true;
}

bool build_text_file(std::string_view source, std::string& out, std::string& error) {
  out.clear();
  int number = 0;
  while (!source.empty()) {
    // Counted before notes are skipped, so that errors give the line number an editor shows.
    ++number;
    std::size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    // A last line without a line feed is still handled, and a final line feed does not add an
    // empty line.
    source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
    // Sources saved with CR LF lose the CR here, since every line gets its own CR LF below.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with("//")) continue;
    std::string bytes;
    if (!expand_notation(line, bytes, error)) {
      error = "line " + std::to_string(number) + ": " + error;
      return false;
    }
    out += bytes;
    out += "\r\n";
  }
  out += '\x1A';
  return true;
}

int parse_colour(std::string_view text) {
  text = trimmed(text);
  // At most three digits reach stoi, so it cannot overflow. "256" gives -1 here, and "1000" goes
  // on to the name lookup and fails there.
  if (!text.empty() && text.size() <= 3 &&
      text.find_first_not_of("0123456789") == std::string_view::npos) {
    int value = std::stoi(std::string(text));
    return value <= 255 ? value : -1;
  }
  std::size_t on = text.find(" on ");
  int foreground = colour_number(trimmed(text.substr(0, on)));
  int background = on == std::string_view::npos ? 0 : colour_number(trimmed(text.substr(on + 4)));
  if (foreground < 0 || background < 0) return -1;
  // The background fills the high four bits: "white on blue" is 1 << 4 | 15 = 31. Backgrounds 8 to
  // 15 set bit 7.
  return background << 4 | foreground;
}

bool set_header_field(std::string& text_file, int field, int value) {
  // Fields are numbers split by commas; blanks and line ends may stand before
  // a number, as the show reads them.
  std::size_t at = 0;
  for (int current = 1;; ++current) {
    while (at < text_file.size() && std::isspace(static_cast<unsigned char>(text_file[at]))) ++at;
    std::size_t start = at;
    if (at < text_file.size() && text_file[at] == '-') ++at;
    while (at < text_file.size() && std::isdigit(static_cast<unsigned char>(text_file[at]))) ++at;
    if (at == start) return false;
    if (current == field) {
      // The new number may be longer or shorter than the old one, and the rest of the file shifts
      // to fit. Setting field 5 of "20,78,2,1,7,0,0" to 30 gives "20,78,2,1,30,0,0".
      text_file.replace(start, at - start, std::to_string(value));
      return true;
    }
    if (current == 7 || at >= text_file.size() || text_file[at] != ',') return false;
    ++at;
  }
}

}  // namespace korvel::deck

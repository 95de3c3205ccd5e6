#include "tools/deck_text.h"

namespace korvel::deck {

namespace {

int hex_value(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// The byte a notation stands for, and how many source bytes it takes; 0 taken
// when it is not one we know.
std::size_t expand_one(std::string_view rest, char& byte) {
  if (rest.size() < 2) return 0;
  switch (rest[1]) {
    case 'e':
      byte = 0x1B;
      return 2;
    case '\\':
      byte = '\\';
      return 2;
    case 'x': {
      if (rest.size() < 4) return 0;
      int high = hex_value(rest[2]), low = hex_value(rest[3]);
      if (high < 0 || low < 0) return 0;
      byte = static_cast<char>(high * 16 + low);
      return 4;
    }
    default:
      return 0;
  }
}

// NUL ends a stored line, LF starts a new one, CR is dropped and Ctrl-Z ends
// the whole file, so none of them can stand inside a line of text.
bool breaks_the_line(char byte) {
  return byte == '\0' || byte == '\n' || byte == '\r' || byte == 0x1A;
}

}  // namespace

bool expand_notation(std::string_view source, std::string& out, std::string& error) {
  out.clear();
  for (std::size_t at = 0; at < source.size();) {
    if (source[at] != '\\') {
      out += source[at++];
      continue;
    }
    char byte = 0;
    std::size_t taken = expand_one(source.substr(at), byte);
    if (taken == 0) {
      error = "unknown notation at column " + std::to_string(at + 1) + " (use \\e, \\xHH or \\\\)";
      return false;
    }
    if (breaks_the_line(byte)) {
      error = "column " + std::to_string(at + 1) + " names a byte that ends or cuts the line";
      return false;
    }
    out += byte;
    at += taken;
  }
  return true;
}

bool build_text_file(std::string_view source, std::string& out, std::string& error) {
  out.clear();
  int number = 0;
  while (!source.empty()) {
    ++number;
    std::size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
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

}  // namespace korvel::deck

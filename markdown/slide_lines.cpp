#include "markdown/slide_lines.h"

namespace korvel::markdown {
namespace {

constexpr char ansi_digit[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

// What the show's escape reader holds after the escapes so far: the
// foreground's three bits, the bold bit (cleared only by a reset) and the
// background.
struct Pen {
  int foreground = 0;
  bool bold = false;
  int background = 0;
  bool operator==(const Pen&) const = default;
};

Pen pen_of(Ink ink, int plain_background) {
  return {ink.foreground & 7, ink.foreground >= 8,
          ink.background < 0 ? plain_background : ink.background};
}

// The shortest escape from `from` to `to`; a reset when `from` is not known.
std::string escape_between(const Pen* from, const Pen& to, const Pen& reset) {
  std::string parameters;
  auto add = [&](const std::string& p) { parameters += (parameters.empty() ? "" : ";") + p; };
  if (from == nullptr || (from->bold && !to.bold) || to == reset) {
    add("0");
    if (to.bold) add("1");
    if (to.foreground != reset.foreground) add(std::string("3") + ansi_digit[to.foreground]);
    if (to.background != reset.background) add(std::string("4") + ansi_digit[to.background]);
  } else {
    if (to.bold && !from->bold) add("1");
    if (to.foreground != from->foreground) add(std::string("3") + ansi_digit[to.foreground]);
    if (to.background != from->background) add(std::string("4") + ansi_digit[to.background]);
    if (parameters.empty()) return "";
  }
  return "\x1B[" + parameters + "m";
}

// Bytes that korvel-deck check would take for the start of a UTF-8 sequence
// (a lead byte, then a continuation byte): an escape between them keeps the
// text as it is and tells the check it is code page 437.
bool looks_like_utf8_pair(std::uint8_t lead, std::uint8_t next) {
  return lead >= 0xC2 && lead <= 0xF4 && (next & 0xC0) == 0x80;
}

}  // namespace

Line make_line(const std::string& cp437, Ink ink) {
  Line line;
  append(line, cp437, ink);
  return line;
}

void append(Line& line, const std::string& cp437, Ink ink) {
  for (char c : cp437) line.push_back({static_cast<std::uint8_t>(c), ink});
}

void append(Line& line, const Line& more) { line.insert(line.end(), more.begin(), more.end()); }

Line trimmed(const Line& line) {
  Line out = line;
  while (!out.empty() && out.back().character == ' ' && out.back().ink.background < 0)
    out.pop_back();
  return out;
}

std::string encode_line(const Line& line, Ink plain) {
  // The text file's colour is `plain` on the window's background; a reset
  // brings it back.
  const int plain_background = plain.background < 0 ? 0 : plain.background;
  plain.background = plain_background;
  const Pen reset = pen_of(plain, plain_background);
  std::string out;
  Pen current;
  bool known = false;
  std::uint8_t previous = 0;
  for (const Cell& cell : line) {
    Pen wanted = pen_of(cell.ink, plain_background);
    // A blank shows only its background.
    if (known && cell.character == ' ' && wanted.background == current.background) wanted = current;
    if (!known || !(wanted == current)) {
      out += escape_between(known ? &current : nullptr, wanted, reset);
      current = wanted;
      known = true;
    } else if (looks_like_utf8_pair(previous, cell.character)) {
      out += std::string("\x1B[3") + ansi_digit[current.foreground] + "m";
    }
    out += static_cast<char>(cell.character);
    previous = cell.character;
  }
  if (out.empty()) out = "\x1B[0m";
  return out;
}

}  // namespace korvel::markdown

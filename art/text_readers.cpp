#include <string>

#include "art/pen.h"
#include "art/readers.h"
#include "art/text_codes.h"
#include "screen/cp437.h"
#include "text/utf8.h"

namespace korvel::art {
namespace {

// The line rules every text-like format shares; false for a byte that is
// drawn instead.
bool layout_byte(Pen& pen, std::uint8_t byte) {
  if (byte == '\n')
    pen_line_feed(pen);
  else if (byte == '\t')
    pen_tab(pen);
  else if (byte != '\r')
    return false;
  return true;
}

// The bytes an @ code takes; 1 (the @ alone, dropped) when it is not one.
std::size_t pcboard_code(std::string_view rest, Pen& pen) {
  if (rest.size() >= 4 && (rest[1] == 'X' || rest[1] == 'x')) {
    int background = hex_digit(rest[2]), foreground = hex_digit(rest[3]);
    if (background >= 0 && foreground >= 0) {
      pen.attribute = static_cast<std::uint8_t>(background << 4 | foreground);
      return 4;
    }
  }
  if (rest.starts_with("@CLS@")) {
    pen.image->canvas.cells.clear();
    pen.image->canvas.height = 0;
    pen.row = pen.column = 0;
    return 5;
  }
  return 1;
}

// The code page 437 bytes of valid UTF-8 that holds more than ASCII;
// anything else is taken as code page 437 already.
bool utf8_to_cp437(std::string_view text, std::string& out, int& missing) {
  bool multibyte = false;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = decode_utf8(text.substr(at));
    if (!c.valid) return false;
    multibyte |= c.length > 1;
    int byte = cp437_from_unicode(c.code);
    if (byte < 0) ++missing;
    out += static_cast<char>(byte < 0 ? '?' : byte);
    at += c.length;
  }
  return multibyte;
}

}  // namespace

void read_pcboard(std::string_view body, ArtImage& image) {
  Pen pen{&image};
  for (std::size_t at = 0; at < body.size() && body[at] != 0x1A;) {
    pen_wrap(pen);
    if (body[at] == '@') {
      at += pcboard_code(body.substr(at), pen);
      continue;
    }
    auto byte = static_cast<std::uint8_t>(body[at++]);
    if (!layout_byte(pen, byte)) pen_draw(pen, byte);
  }
}

void read_text(std::string_view body, ArtImage& image) {
  body = body.substr(0, body.find('\x1A'));
  std::string converted;
  int missing = 0;
  if (utf8_to_cp437(body, converted, missing)) {
    body = converted;
    if (missing > 0)
      warn(image, std::to_string(missing) + " characters have no code page 437 form: shown as ?");
  }
  Pen pen{&image};
  for (char c : body) {
    pen_wrap(pen);
    auto byte = static_cast<std::uint8_t>(c);
    if (!layout_byte(pen, byte)) pen_draw(pen, byte);
  }
}

}  // namespace korvel::art

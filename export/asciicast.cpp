#include "export/asciicast.h"

#include <cstdio>

namespace korvel {

namespace {

constexpr const char* vga_theme =
    "{\"fg\":\"#aaaaaa\",\"bg\":\"#000000\",\"palette\":\""
    "#000000:#aa0000:#00aa00:#aa5500:#0000aa:#aa00aa:#00aaaa:#aaaaaa:"
    "#555555:#ff5555:#55ff55:#ffff55:#5555ff:#ff55ff:#55ffff:#ffffff\"}";

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not a
// valid one (overlong forms, surrogates and code points past U+10FFFF too).
std::size_t utf8_length(const std::string& text, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = at(i);
  std::size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  }
  const unsigned char second = at(i + 1);
  if (lead == 0xE0 && second < 0xA0) return 0;
  if (lead == 0xED && second >= 0xA0) return 0;
  if (lead == 0xF0 && second < 0x90) return 0;
  if (lead == 0xF4 && second >= 0x90) return 0;
  return length;
}

void append_escaped(std::string& out, unsigned char byte) {
  switch (byte) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", byte);
      out += code;
  }
}

}  // namespace

std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F || byte == '"' || byte == '\\') {
        append_escaped(out, byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    const std::size_t length = utf8_length(text, i);
    out += length == 0 ? std::string("\xEF\xBF\xBD") : text.substr(i, length);
    i += length == 0 ? 1 : length;
  }
  return out + "\"";
}

const char* color_depth_name(ColorDepth depth) {
  switch (depth) {
    case ColorDepth::basic16:
      return "16";
    case ColorDepth::palette256:
      return "256";
    default:
      return "24bit";
  }
}

std::string cast_header_line(const CastHeader& header) {
  std::string line = "{\"version\":2,\"width\":" + std::to_string(header.width) +
                     ",\"height\":" + std::to_string(header.height);
  if (header.timestamp >= 0) line += ",\"timestamp\":" + std::to_string(header.timestamp);
  if (!header.title.empty()) line += ",\"title\":" + json_string(header.title);
  line += ",\"env\":{";
  if (!header.term.empty()) line += "\"TERM\":" + json_string(header.term) + ",";
  line += "\"KORVEL_COLORS\":\"" + std::string(color_depth_name(header.colors)) + "\"}";
  return line + ",\"theme\":" + vga_theme + "}\n";
}

std::string cast_event_line(const CastEvent& event) {
  char time[32];
  std::snprintf(time, sizeof time, "%lld.%06lld", static_cast<long long>(event.at_us / 1000000),
                static_cast<long long>(event.at_us % 1000000));
  return std::string("[") + time + ",\"" + event.code + "\"," + json_string(event.data) + "]\n";
}

std::string cast_text(const CastHeader& header, const std::vector<CastEvent>& events) {
  std::string text = cast_header_line(header);
  for (const CastEvent& event : events) text += cast_event_line(event);
  return text;
}

}  // namespace korvel

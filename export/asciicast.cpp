/*
 * Builds the text of a terminal recording line by line. The free-form strings, which are the
 * title, the terminal name and the event data, go through json_string, so quotes, control bytes or
 * broken UTF-8 in them cannot spoil the JSON. The functions keep no state, so a caller can write
 * lines as they come or join them all with cast_text.
 */
#include "export/asciicast.h"

#include <cstdio>

#include "text/utf8.h"

namespace korvel {

namespace {

constexpr const char* vga_theme =
    "{\"fg\":\"#aaaaaa\",\"bg\":\"#000000\",\"palette\":\""
    "#000000:#aa0000:#00aa00:#aa5500:#0000aa:#aa00aa:#00aaaa:#aaaaaa:"
    "#555555:#ff5555:#55ff55:#ffff55:#5555ff:#ff55ff:#55ffff:#ffffff\"}";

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
    const Utf8Char c = decode_utf8(std::string_view(text).substr(i));
    out += c.valid ? text.substr(i, c.length) : std::string("\xEF\xBF\xBD");
    // An invalid sequence costs one byte, so decoding resumes at the very next one and the loop
    // always advances.
    i += c.valid ? c.length : 1;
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
  // The comma can follow TERM unconditionally because KORVEL_COLORS comes after it in every
  // header.
  if (!header.term.empty()) line += "\"TERM\":" + json_string(header.term) + ",";
  line += "\"KORVEL_COLORS\":\"" + std::string(color_depth_name(header.colors)) + "\"}";
  return line + ",\"theme\":" + vga_theme + "}\n";
}

std::string cast_event_line(const CastEvent& event) {
  char time[32];
  // Integer division keeps every microsecond exact: 1500000 prints as 1.500000. The padding
  // matters, as 1000005 must give 1.000005.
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

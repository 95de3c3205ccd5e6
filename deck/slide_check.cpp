#include "deck/slide_check.h"

#include <cstdio>

#include "deck/text_check.h"
#include "screen/cp437.h"
#include "show/collect.h"
#include "slides/background.h"
#include "slides/load_reason.h"
#include "slides/slide_text.h"

namespace korvel::deck {

namespace {

void add(std::vector<Finding>& findings, Severity severity, const std::string& file, int line,
         std::string message) {
  findings.push_back(Finding{severity, file, line, std::move(message)});
}

void check_background(const std::string& path, std::vector<Finding>& findings) {
  BackgroundImage image;
  BackgroundLoad load = read_background(path.c_str(), image);
  if (load.result != BackgroundResult::ok)
    add(findings, Severity::error, path, 0, background_load_reason(load));
}

void check_text(const std::string& background_path, std::vector<Finding>& findings) {
  const std::string path = text_path_for(background_path);
  SlideTextFile text;
  TextLoad load = read_text_file(path.c_str(), text);
  // A header the show refuses is told apart by the text checks below.
  if (load.result == TextResult::file_error && load.file == FileStatus::missing) {
    add(findings, Severity::error, path, 0, "no text file beside " + background_path);
    return;
  }
  if (load.result == TextResult::file_error || load.result == TextResult::no_memory) {
    add(findings, Severity::error, path, 0, text_load_reason(load));
    return;
  }
  for (Finding& finding : check_text_file(path, text)) findings.push_back(std::move(finding));
}

}  // namespace

std::vector<Finding> check_slide(const std::string& background_path) {
  std::vector<Finding> findings;
  check_background(background_path, findings);
  check_text(background_path, findings);
  return findings;
}

std::vector<Finding> check_text_bytes(const std::string& file, const std::string& bytes) {
  SlideTextFile text;
  parse_text_file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), text);
  return check_text_file(file, text);
}

namespace {

// The length of a UTF-8 sequence at text[at] that stands for a printable
// character (not a C1 control), or 0.
std::size_t printable_utf8_length(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return code < 0xA0 ? 0 : length;
}

void append_code(std::string& out, unsigned char c) {
  char code[5];
  std::snprintf(code, sizeof code, "\\x%02X", c);
  out += code;
}

}  // namespace

std::string printable(const std::string& text, std::size_t longest) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    if (out.size() >= longest) return out + "...";
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x80) {
      const std::size_t length = printable_utf8_length(text, at);
      if (length == 0) append_code(out, c);
      out += text.substr(at, length);
      at += length ? length : 1;
      continue;
    }
    if (c == 0x1B) {
      out += "\\e";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      append_code(out, c);
    } else {
      out += static_cast<char>(c);
    }
    ++at;
  }
  return out;
}

std::string as_shown(std::string_view cp437) {
  std::string shown;
  for (char byte : cp437) shown += cp437_utf8(static_cast<std::uint8_t>(byte));
  return shown;
}

std::string format_finding(const Finding& finding) {
  std::string where = printable(finding.file);
  if (finding.line > 0) where += ":" + std::to_string(finding.line);
  const char* kind = finding.severity == Severity::error ? "error" : "warning";
  return where + ": " + kind + ": " + finding.message;
}

}  // namespace korvel::deck

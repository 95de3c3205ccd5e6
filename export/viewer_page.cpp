/*
 * Assembles the viewer's HTML as one string. look_tables asks cell_look about every character and
 * attribute ahead of time, so a script can find a cell's look by indexing arrays. viewer_page puts
 * the style and these tables in the head, then the empty elements, and the script last, so that
 * both the tables and the elements exist when it runs.
 */
#include "export/viewer_page.h"

#include <cstdio>

#include "export/html_page.h"
#include "screen/cp437.h"

namespace korvel {

namespace {

constexpr const char* viewer_css =
    "body{font:14px sans-serif}\n"
    "#caption{margin:8px 0 0 0;width:640px;display:flex;justify-content:space-between}\n"
    "#state{color:#5f5}\n#state.off{color:#f55}\n"
    "footer{margin-top:16px;width:640px;font-size:11px;color:#777}\n";

// Each character goes in as an escape, so a quote or backslash among them cannot break the string
// literal. With four hex digits an escape takes six characters, and the terminator still fits in
// the eight bytes.
void append_js_text(std::string& out, char32_t code_point) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(code_point));
  out += escaped;
}

// What the script looks up for a cell: glyphs[character] and
// looks[mode][attribute][blank], blank being 1 for characters drawn as a
// blank; everything comes from the export's cell_look.
std::string look_tables() {
  std::string out = "const korvelLooks={glyphs:\"";
  for (int c = 0; c < 256; ++c) {
    append_js_text(out, cp437_code_point(cell_look(static_cast<std::uint8_t>(c), 0x07, 1).glyph));
  }
  out += "\",blank:[";
  for (int c = 0; c < 256; ++c) {
    const CellLook look = cell_look(static_cast<std::uint8_t>(c), 0x07, 1);
    out += look.glyph == ' ' ? "1" : "0";
    if (c < 255) out += ",";
  }
  out += "],looks:[";
  // A blank is any character that draws as one: ' ' stands for them all.
  for (int mode = 0; mode < 2; ++mode) {
    out += "[";
    for (int a = 0; a < 256; ++a) {
      // 'A' stands for the characters that are not blank: for attribute 07h in mode 0 its classes
      // land at looks[0][7][0], the blank's at looks[0][7][1].
      out += "[\"" + cell_look('A', static_cast<std::uint8_t>(a), mode).classes + "\",\"" +
             cell_look(' ', static_cast<std::uint8_t>(a), mode).classes + "\"]";
      if (a < 255) out += ",";
    }
    out += mode == 0 ? "]," : "]";
  }
  return out + "]};\n";
}

}  // namespace

std::string viewer_page(const std::string& font_url, const std::string& script) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=660\">\n<title>KORVEL</title>\n<!-- " +
      font_licence_note() + " -->\n<style>\n";
  out += screen_style(font_url) + viewer_css + "</style>\n<script>\n" + look_tables() +
         "</script></head><body>\n";
  out += "<section class=\"s\" id=\"screen\" aria-live=\"off\"></section>\n";
  out +=
      "<p id=\"caption\"><span id=\"where\"></span><span id=\"state\" class=\"off\">"
      "connecting</span></p>\n";
  out += "<footer>" + font_licence_note() + "</footer>\n";
  out += "<script>\n" + script + "</script>\n</body></html>\n";
  return out;
}

}  // namespace korvel

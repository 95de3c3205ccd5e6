#include "export/html_page.h"

#include <cstdio>

#include "screen/cp437.h"
#include "screen/drawn_cell.h"
#include "screen/palette.h"

namespace korvel {

namespace {

// The font's licence asks that whoever passes it on says whose it is and
// under which terms.
constexpr const char* font_note =
    "Font: Px IBM VGA8 from The Ultimate Oldschool PC Font Pack, (c) 2015-2016 VileR, "
    "int10h.org, licensed under CC BY-SA 4.0 (creativecommons.org/licenses/by-sa/4.0/).";

constexpr const char* page_style =
    "html,body{margin:0;padding:0;background:#000;color:#aaa}\n"
    "main{width:640px;height:400px;overflow:hidden}\n"
    ".s{position:relative;width:640px;height:400px;overflow:hidden}\n"
    ".r{display:block;height:16px;white-space:pre;font:16px/16px korvel-vga;"
    "font-kerning:none;font-variant-ligatures:none}\n"
    ".r i{display:inline-block;width:8px;height:16px;vertical-align:top;font-style:normal}\n"
    ".k{animation:k 458ms step-end infinite}\n"
    "@keyframes k{50%{color:transparent}}\n"
    "@media (prefers-reduced-motion:reduce){.k{animation:none}}\n"
    "nav{position:fixed;left:656px;top:16px;width:260px;font:14px sans-serif}\n"
    "nav button{margin:0 4px 8px 0}\nnav p{margin:8px 0}\n";

// One slide at a time in a 640 x 400 frame: the strip of slides moves by
// whole screens, without scrolling the page, so that every way of taking a
// picture of it sees the slide. The slide shown is always the one the
// address's #N names: drawn at once as the page is read, again whenever the
// address changes (a link, Back, Forward) and when the page has loaded; the
// keys and buttons change the address.
constexpr const char* page_script =
    "const n=document.querySelectorAll('.s').length;let at=0;\n"
    "function show(){at=Math.max(0,Math.min(n-1,(parseInt(location.hash.slice(1))||1)-1));"
    "document.getElementById('t').style.transform='translateY('+(-400*at)+'px)';"
    "document.getElementById('at').textContent=(at+1)+' / '+n;}\n"
    "function go(i){const h='#'+(Math.max(0,Math.min(n-1,i))+1);"
    "if(location.hash===h)show();else location.hash=h;}\n"
    "const steps={ArrowRight:1,ArrowDown:1,PageDown:1,' ':1,ArrowLeft:-1,ArrowUp:-1,PageUp:-1};\n"
    "addEventListener('keydown',e=>{if(e.key in steps){go(at+steps[e.key]);e.preventDefault();}"
    "else if(e.key==='Home')go(0);else if(e.key==='End')go(n-1);});\n"
    "addEventListener('hashchange',show);addEventListener('load',show);show();\n";

std::string hex_colour(int colour) {
  const Rgb rgb = pc_colour_rgb(colour);
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
  return text;
}

// One class per pair of colours: .cFB, foreground F and background B in hex.
std::string colour_classes() {
  std::string style;
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 16; ++bg) {
      char name[8];
      std::snprintf(name, sizeof name, ".c%x%x", fg, bg);
      style +=
          std::string(name) + "{color:" + hex_colour(fg) + ";background:" + hex_colour(bg) + "}\n";
    }
  }
  return style;
}

void append_glyph(std::string& out, std::uint8_t glyph) {
  if (glyph == '<') {
    out += "&lt;";
  } else if (glyph == '&') {
    out += "&amp;";
  } else {
    out += cp437_utf8(glyph);
  }
}

// Each cell in the phase that shows its glyph; the page's style blinks it.
void append_cell(std::string& out, const Screen& screen, int index) {
  const std::uint8_t character = screen.cells[2 * index];
  const std::uint8_t attribute = screen.cells[2 * index + 1];
  const DrawnCell cell = drawn_cell(character, attribute, screen.blink_mode, true);
  const int fg = cell.fg == any_colour ? cell.bg : cell.fg;
  const bool blinks = screen.blink_mode != 0 && (attribute & 0x80) && cell.glyph != ' ';
  char open[24];
  std::snprintf(open, sizeof open, "<i class=\"c%x%x%s\">", fg, cell.bg, blinks ? " k" : "");
  out += open;
  append_glyph(out, cell.glyph);
  out += "</i>";
}

void append_screen(std::string& out, const NamedScreen& named, int number) {
  out += "<section class=\"s\" id=\"s" + std::to_string(number) + "\" title=\"";
  for (char c : named.name) {
    if (c == '"' || c == '<' || c == '>' || c == '&') continue;
    out += c;
  }
  out += "\">\n";
  for (int row = 0; row < screen_rows; ++row) {
    out += "<span class=\"r\">";
    for (int column = 0; column < screen_columns; ++column) {
      append_cell(out, named.screen, row * screen_columns + column);
    }
    out += "</span>\n";
  }
  out += "</section>\n";
}

}  // namespace

std::string base64(const std::string& bytes) {
  static constexpr char digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    std::uint32_t chunk = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (left > 1) chunk |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    if (left > 2) chunk |= static_cast<std::uint8_t>(bytes[i + 2]);
    out += digits[(chunk >> 18) & 63];
    out += digits[(chunk >> 12) & 63];
    out += left > 1 ? digits[(chunk >> 6) & 63] : '=';
    out += left > 2 ? digits[chunk & 63] : '=';
  }
  return out;
}

std::string html_page(const std::string& title, const std::vector<NamedScreen>& screens,
                      const std::string& font_bytes) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>";
  for (char c : title)
    out += c == '<' ? std::string("&lt;") : c == '&' ? "&amp;" : std::string(1, c);
  out += "</title>\n<!-- " + std::string(font_note) + " -->\n<style>\n";
  out += "@font-face{font-family:korvel-vga;src:url(data:font/ttf;base64," + base64(font_bytes) +
         ") format(\"truetype\")}\n";
  out += page_style + colour_classes() + "</style></head><body>\n<main><div id=\"t\">\n";
  for (std::size_t i = 0; i < screens.size(); ++i) {
    append_screen(out, screens[i], static_cast<int>(i) + 1);
  }
  out +=
      "</div></main>\n<nav><button onclick=\"go(at-1)\">&larr; Back</button>"
      "<button onclick=\"go(at+1)\">Next &rarr;</button><span id=\"at\"></span>\n<p>";
  out += std::string(font_note) + "</p></nav>\n<script>\n" + page_script + "</script>\n";
  return out + "</body></html>\n";
}

}  // namespace korvel

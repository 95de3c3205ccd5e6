#include "export/html_page.h"

#include <cstdio>

#include "screen/cp437.h"
#include "screen/drawn_cell.h"
#include "screen/palette.h"
#include "text/base64.h"

namespace korvel {

namespace {

// The font's licence asks that whoever passes it on says whose it is and
// under which terms.
constexpr const char* font_note =
    "Font: Px IBM VGA8 from The Ultimate Oldschool PC Font Pack, (c) 2015-2016 VileR, "
    "int10h.org, licensed under CC BY-SA 4.0 (creativecommons.org/licenses/by-sa/4.0/).";

// The screen's own look, the same in every page that draws screens.
constexpr const char* screen_css =
    "html,body{margin:0;padding:0;background:#000;color:#aaa}\n"
    ".s{position:relative;width:640px;height:400px;overflow:hidden}\n"
    ".r{display:block;height:16px;white-space:pre;font:16px/16px korvel-vga;"
    "font-kerning:none;font-variant-ligatures:none}\n"
    ".r i{display:inline-block;width:8px;height:16px;vertical-align:top;font-style:normal}\n"
    ".k{animation:k 458ms step-end infinite}\n"
    "@keyframes k{50%{color:transparent}}\n"
    "@media (prefers-reduced-motion:reduce){.k{animation:none}}\n";

constexpr const char* page_style =
    "main{width:640px;height:400px;overflow:hidden}\n"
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
  // Room for the # sign, six digits and the closing NUL.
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

// In the text of an element only < and & can start markup, so the other glyphs go out as plain
// UTF-8, matching the charset the page declares.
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
  const CellLook look =
      cell_look(screen.cells[2 * index], screen.cells[2 * index + 1], screen.blink_mode);
  out += "<i class=\"" + look.classes + "\">";
  append_glyph(out, look.glyph);
  out += "</i>";
}

void append_screen(std::string& out, const NamedScreen& named, int number) {
  out += "<section class=\"s\" id=\"s" + std::to_string(number) + "\" title=\"";
  for (char c : named.name) {
    // These are dropped, not escaped, so a name may show shorter in the title; a quote would end
    // the attribute early.
    if (c == '"' || c == '<' || c == '>' || c == '&') continue;
    out += c;
  }
  out += "\">\n";
  for (int row = 0; row < screen_rows; ++row) {
    out += "<span class=\"r\">";
    // Nothing is written between the cells of a row, because white-space:pre would show a blank or
    // line break there.
    for (int column = 0; column < screen_columns; ++column) {
      append_cell(out, named.screen, row * screen_columns + column);
    }
    out += "</span>\n";
  }
  out += "</section>\n";
}

}  // namespace

CellLook cell_look(std::uint8_t character, std::uint8_t attribute, int blink_mode) {
  const DrawnCell cell = drawn_cell(character, attribute, blink_mode, true);
  const int fg = cell.fg == any_colour ? cell.bg : cell.fg;
  const bool blinks = blink_mode != 0 && (attribute & 0x80) && cell.glyph != ' ';
  char classes[8];
  std::snprintf(classes, sizeof classes, "c%x%x%s", fg, cell.bg, blinks ? " k" : "");
  return {classes, cell.glyph};
}

std::string screen_style(const std::string& font_url) {
  return "@font-face{font-family:korvel-vga;src:url(" + font_url + ") format(\"truetype\")}\n" +
         screen_css + colour_classes();
}

std::string font_licence_note() { return font_note; }

std::string html_page(const std::string& title, const std::vector<NamedScreen>& screens,
                      const std::string& font_bytes) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>";
  for (char c : title)
    out += c == '<' ? std::string("&lt;") : c == '&' ? "&amp;" : std::string(1, c);
  out += "</title>\n<!-- " + std::string(font_note) + " -->\n<style>\n";
  out += screen_style("data:font/ttf;base64," + base64(font_bytes)) + page_style +
         "</style></head><body>\n<main><div id=\"t\">\n";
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

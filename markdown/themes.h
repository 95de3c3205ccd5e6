// The built-in themes: each paints an 80 x 25 background with a panel for the
// text window and a band where the slide's title is drawn large in a FIGlet
// font, and gives the colours the text is written in.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/import.h"
#include "markdown/figlet.h"
#include "markdown/transliterate.h"
#include "screen/screen.h"

namespace korvel::markdown {

// Where a slide's text window stands (rows and columns from 1).
struct Window {
  int top = 8, left = 6, lines = 14, width = 70;
};

// A colour of the text: PC foreground 0-15, background 0-7 or -1 for the
// window's own.
struct Ink {
  int foreground = 7;
  int background = -1;
  bool operator==(const Ink&) const = default;
};

struct Theme {
  const char* name;
  const char* summary;
  const char* fonts[3];     // FIGlet fonts tried in turn for the title
  std::uint8_t text_attr;   // the window's colour: the text file's default_attr
  std::uint8_t title_attr;  // the big title's letters (plain title: the same)
  Ink text, heading[3], strong, emphasis, strike, code, code_block, link, address, quote, bullet,
      border;
  void (*paint)(Screen& screen, bool title_slide);
};

// The text file's own colour as an ink: what a reset escape gives.
inline Ink window_ink(const Theme& theme) {
  return {theme.text.foreground, (theme.text_attr >> 4) & 7};
}

extern const Theme themes[];
extern const int theme_count;

// The theme of that name (any case), or null.
const Theme* find_theme(std::string_view name);
const Theme& default_theme();

// The windows of a slide and of the title slide.
Window content_window();
Window title_slide_window();

// The background of a slide: the theme's painting with `title` (code page
// 437) set large in the band at the top (on the title slide, in the middle).
// The fonts are read once per conversion through `fonts`; a font that
// cannot be read is reported once and the next is tried; without any, the
// title is written in plain letters.
struct FontCache {
  std::map<std::string, std::optional<FigletFont>> loaded;  // by file name; empty: unreadable
  bool missing_reported = false;
};
Screen theme_background(const Theme& theme, const std::string& title, bool title_slide,
                        FontCache& fonts, std::vector<Warning>& warnings);

}  // namespace korvel::markdown

// A markdown deck cut into slides the way the other terminal presenters cut
// it, with its front matter read and its HTML comments taken out as the
// commands and notes they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "markdown/transliterate.h"

namespace korvel::markdown {

// The deck's front matter: a YAML block between "---" lines at the top, or
// a pandoc title block ("% Title", "% Author", "% Date").
struct FrontMatter {
  std::string title, sub_title, author, date;  // UTF-8
  int line = 0;                                // where the title stands, and the other fields
  int sub_title_line = 0, author_line = 0, date_line = 0;
};

// A piece of a slide: markdown text, or an HTML comment that stood on lines
// of its own (its body, trimmed), or a pause of pandoc's ". . .".
struct SlidePiece {
  enum Kind { markdown, comment, pause } kind = markdown;
  std::string text;
  int line = 1;  // the source line the piece starts on
};

struct SlideSource {
  int line = 1;
  std::vector<SlidePiece> pieces;
};

// How the deck was cut, for the report.
enum class BreakStyle { end_slide, thematic_break, headings, single };

struct DeckSource {
  FrontMatter front;
  bool has_front = false;
  BreakStyle style = BreakStyle::single;
  std::vector<SlideSource> slides;
};

// False with "line N: reason" when the front matter is not YAML; the
// warnings name what is left out.
bool read_deck_source(std::string_view text, DeckSource& deck, std::vector<Warning>& warnings,
                      std::string& error);

}  // namespace korvel::markdown

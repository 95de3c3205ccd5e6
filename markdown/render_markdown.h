// One piece of a slide's markdown, laid out as lines of cells at a width:
// headings, paragraphs wrapped at words, lists with their bullets and
// numbers, block quotes, tables in box-drawing characters, code blocks in a
// colour of their own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "markdown/slide_lines.h"
#include "markdown/themes.h"
#include "markdown/transliterate.h"

namespace korvel::markdown {

struct LayoutOptions {
  bool line_numbers = false;    // number every code block's lines
  bool links_in_notes = false;  // a link's address goes to the notes, not after its text
};

struct Picture {
  std::string source;  // as written in the markdown
  std::string label;   // its description (code page 437), else its name
  int line = 0;
  bool background = false;  // marp's "bg": meant as the slide's background
};

struct Layout {
  std::vector<Line> lines;
  std::string first_heading;          // code page 437, the slide's title when it has none yet
  std::vector<std::string> headings;  // every heading, code page 437
  std::vector<Picture> pictures;
  bool only_pictures = true;  // nothing but pictures (and blanks) in the piece
  std::string notes;          // UTF-8: addresses of links when they go to the notes
};

// `first_line` is the source line the piece starts on, for the warnings.
void layout_markdown(std::string_view markdown, int first_line, int width, const Theme& theme,
                     const LayoutOptions& options, Transliterator& t, Layout& out);

// Lines of text of outside origin (the title slide's fields) wrapped at
// words to the width, centred.
std::vector<Line> centred_lines(const std::string& cp437, int width, Ink ink);

// Cells wrapped at blanks to `width`: a word longer than the line is cut.
// `room` gives the width of the first line and the rest, after the
// prefixes the caller puts in front.
std::vector<Line> wrap_cells(const Line& cells, int first_width, int rest_width,
                             const Line& first_prefix, const Line& rest_prefix, Ink plain);

}  // namespace korvel::markdown

/*
 * Turns a deck's text into slides made of markdown, comment and pause pieces. The front matter is
 * taken off first, as YAML or as leading "%" lines. One pass then classifies each body line into
 * an array that runs parallel to the lines, and what it found decides a single break style for the
 * whole deck. A second pass cuts the slides from that array without parsing again, so a line must
 * be classified before the style is chosen. Line numbers handed out count from 1 in the source.
 */
#include "markdown/deck_source.h"

#include <yaml.h>

#include <algorithm>

#include "text/lines.h"

namespace korvel::markdown {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The carriage return goes only from the end, where files with CRLF line ends leave it.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A tab counts as four wherever it stands, so a blank and a tab give 5. The callers take 4 or more
// as indented code.
int indent_of(std::string_view line) {
  int n = 0;
  for (char c : line) {
    if (c == ' ')
      ++n;
    else if (c == '\t')
      n += 4;
    else
      break;
  }
  return n;
}

// "---", "----", ...: the break the presenters cut at (three or more dashes,
// nothing else, at most three blanks before).
bool is_dash_line(std::string_view line) {
  if (indent_of(line) > 3) return false;
  std::string_view t = trim(line);
  return t.size() >= 3 && t.find_first_not_of('-') == std::string_view::npos;
}

bool is_equals_line(std::string_view line) {
  if (indent_of(line) > 3) return false;
  // One "=" is enough here, while a dash line needs three.
  std::string_view t = trim(line);
  return !t.empty() && t.find_first_not_of('=') == std::string_view::npos;
}

int atx_level(std::string_view line) {
  if (indent_of(line) > 3) return 0;
  std::string_view t = trim(line);
  int level = 0;
  while (level < static_cast<int>(t.size()) && t[static_cast<std::size_t>(level)] == '#') ++level;
  if (level < 1 || level > 6) return 0;
  // The marks must be followed by a blank or by nothing: "## Plan" gives 2, "#Plan" gives 0.
  if (static_cast<int>(t.size()) > level && t[static_cast<std::size_t>(level)] != ' ') return 0;
  return level;
}

// A line that starts a block other than a paragraph: a dash line under it
// is a break, never a heading's underline.
bool starts_other_block(std::string_view line) {
  if (indent_of(line) >= 4) return true;
  std::string_view t = trim(line);
  if (t.empty()) return false;
  if (atx_level(line) > 0) return true;
  char c = t[0];
  if (c == '>' || c == '|' || c == '<') return true;
  // A list mark needs a blank after it or must stand alone, so "-5 degrees" is still paragraph
  // text.
  if ((c == '-' || c == '*' || c == '+') && (t.size() == 1 || t[1] == ' ')) return true;
  std::size_t digits = t.find_first_not_of("0123456789");
  // For "12. Item" digits is 2, with the dot at t[2] and the blank at t[3]. "1.5 litres" fails on
  // the blank, and a line of digits alone gives npos.
  if (digits > 0 && digits != std::string_view::npos && digits <= 9 &&
      (t[digits] == '.' || t[digits] == ')') && (digits + 1 == t.size() || t[digits + 1] == ' '))
    return true;
  return false;
}

// An opening or closing code fence: its character and length, 0 when it is
// none.
int fence_of(std::string_view line, char& fence_char) {
  if (indent_of(line) > 3) return 0;
  std::string_view t = trim(line);
  if (t.size() < 3 || (t[0] != '`' && t[0] != '~')) return 0;
  // Only the run of marks is measured, so "```cpp" gives 3. Whether text may follow is left to the
  // caller, since an opening fence allows it and a closing one does not.
  std::size_t n = t.find_first_not_of(t[0]);
  if (n == std::string_view::npos) n = t.size();
  if (n < 3) return 0;
  fence_char = t[0];
  return static_cast<int>(n);
}

// --- The front matter -------------------------------------------------

struct YamlParser {
  yaml_parser_t parser;
  explicit YamlParser(std::string_view text) {
    yaml_parser_initialize(&parser);
    // libyaml keeps this pointer and does not copy the text, so the text must outlive the parser.
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()),
                                 text.size());
  }
  ~YamlParser() { yaml_parser_delete(&parser); }
  // False means a parse error. After true the event belongs to the caller, who must free it with
  // yaml_event_delete.
  bool next(yaml_event_t& event) { return yaml_parser_parse(&parser, &event) != 0; }
};

std::string scalar_of(const yaml_event_t& event) {
  return std::string(reinterpret_cast<const char*>(event.data.scalar.value),
                     event.data.scalar.length);
}

// Reads the top mapping's scalar (and list-of-scalars) values; anything deeper
// is skipped and reported by its key.
bool read_front_matter(std::string_view yaml, int first_line, FrontMatter& front,
                       std::vector<Warning>& warnings, std::string& error) {
  YamlParser p(yaml);
  yaml_event_t event;
  // Depth 1 is inside the top mapping and 2 inside one of its values. At depth 1 scalars alternate
  // between key and value, which want_key keeps track of.
  int depth = 0;
  std::string key;
  bool want_key = true;
  std::vector<std::string> list;
  bool in_list = false;
  int key_line = 0;
  auto fail = [&](const yaml_parser_t& parser) {
    error = "line " + std::to_string(first_line + static_cast<int>(parser.problem_mark.line)) +
            ": the front matter is not YAML: " +
            (parser.problem != nullptr ? parser.problem : "it cannot be read");
    return false;
  };
  // Stores a value under the key read last, with that key's line. A key given twice keeps the
  // later value.
  auto take = [&](const std::string& value) {
    if (key == "title") {
      front.title = value, front.line = key_line;
    } else if (key == "sub_title" || key == "subtitle") {
      front.sub_title = value, front.sub_title_line = key_line;
    } else if (key == "author" || key == "authors") {
      front.author = value, front.author_line = key_line;
    } else if (key == "date") {
      front.date = value, front.date_line = key_line;
    } else {
      warnings.push_back({key_line, "the front matter's '" + key + "' is not used here"});
    }
  };
  for (;;) {
    if (!p.next(event)) return fail(p.parser);
    yaml_event_type_t type = event.type;
    int line = first_line + static_cast<int>(event.start_mark.line);
    if (type == YAML_STREAM_END_EVENT) {
      // Freed here because the break passes over the delete at the foot of the loop.
      yaml_event_delete(&event);
      break;
    }
    if (type == YAML_MAPPING_START_EVENT || type == YAML_SEQUENCE_START_EVENT) {
      // A list directly under a top key is collected. A mapping there is reported, and its scalars
      // are then ignored, as in_list stays false.
      if (depth == 1 && !want_key && type == YAML_SEQUENCE_START_EVENT) {
        in_list = true;
        list.clear();
      } else if (depth == 1 && !want_key) {
        warnings.push_back({key_line, "the front matter's '" + key + "' is not used here"});
      }
      ++depth;
    } else if (type == YAML_MAPPING_END_EVENT || type == YAML_SEQUENCE_END_EVENT) {
      --depth;
      if (depth == 1) {
        if (in_list) {
          std::string joined;
          // A list becomes one string: the authors Ann and Bo are stored as "Ann, Bo".
          for (const std::string& item : list) joined += (joined.empty() ? "" : ", ") + item;
          take(joined);
          in_list = false;
        }
        // Back at depth 1 the value is complete, whether it was collected or skipped, so the next
        // scalar is a key again.
        want_key = true;
      }
    } else if (type == YAML_SCALAR_EVENT) {
      if (depth == 1 && want_key) {
        key = scalar_of(event);
        key_line = line;
        want_key = false;
      } else if (depth == 1) {
        take(scalar_of(event));
        want_key = true;
      } else if (depth == 2 && in_list) {
        list.push_back(scalar_of(event));
      }
    }
    yaml_event_delete(&event);
  }
  return true;
}

// --- Lines and their parts ------------------------------------------

enum class LineKind { text, end_slide, dash_break, pause, comment_start };

// One per source line, under the same index. Lines inside code fences and the later lines of a
// comment keep the defaults.
struct Classified {
  LineKind kind = LineKind::text;
  int heading = 0;              // the level of the heading this line starts, 0 when none
  std::size_t comment_end = 0;  // for comment_start: the line the comment ends on
  std::string comment;          // its body
};

}  // namespace

// The deck is reset first, while warnings are only added to. Front matter that is not YAML is the
// one cause of false.
bool read_deck_source(std::string_view text, DeckSource& deck, std::vector<Warning>& warnings,
                      std::string& error) {
  deck = DeckSource{};
  // A UTF-8 byte order mark would keep the first line from matching "---" or "%".
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string_view> lines = split_lines(text);
  std::size_t body = 0;
  // The front matter: "---" on the first line, up to "---" or "...".
  if (!lines.empty() && trim(lines[0]) == "---") {
    // Without a closing line body stays 0, and the opening "---" is then classified like any other
    // dash line.
    for (std::size_t k = 1; k < lines.size(); ++k) {
      if (trim(lines[k]) == "---" || trim(lines[k]) == "...") {
        std::string yaml;
        for (std::size_t j = 1; j < k; ++j) yaml += std::string(lines[j]) + "\n";
        // The YAML starts on the source's second line, below the opening dashes.
        if (!read_front_matter(yaml, 2, deck.front, warnings, error)) return false;
        deck.has_front = true;
        body = k + 1;
        break;
      }
    }
  } else if (!lines.empty() && lines[0].starts_with("%")) {
    // pandoc's title block.
    std::string* fields[] = {&deck.front.title, &deck.front.author, &deck.front.date};
    int* field_lines[] = {&deck.front.line, &deck.front.author_line, &deck.front.date_line};
    // Title, author and date are taken by position, up to the first line without "%". Two such
    // lines leave the date empty and the body starting at index 2.
    for (int k = 0; k < 3; ++k) {
      if (body >= lines.size() || !lines[body].starts_with("%")) break;
      *fields[k] = std::string(trim(lines[body].substr(1)));
      *field_lines[k] = static_cast<int>(body) + 1;
      ++body;
    }
    deck.has_front = true;
  }

  // Classify every line of the body.
  std::vector<Classified> kinds(lines.size());
  char fence_char = 0;
  int fence_length = 0;
  // What the lines above have left open. A line of dashes is a heading's underline only below a
  // paragraph; after a list, a quote or a blank line it is a break.
  enum { none, paragraph, other } block = none;
  bool any_end_slide = false, any_dash_break = false;
  for (std::size_t i = body; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    char c = 0;
    if (fence_length > 0) {
      int n = fence_of(line, c);
      // A fence closes on the same character, at least as long, with nothing after it. One that is
      // never closed runs to the end, so no breaks are found below it.
      if (n >= fence_length && c == fence_char &&
          trim(line).find_first_not_of(c) == std::string_view::npos)
        fence_length = 0;
      continue;
    }
    if (int n = fence_of(line, c); n > 0) {
      fence_char = c;
      fence_length = n;
      block = other;
      continue;
    }
    std::string_view t = trim(line);
    if (t.starts_with("<!--") && indent_of(line) <= 3) {
      // The index of the line that holds "-->", or npos when the comment is never closed or has
      // text after it. Such a line falls through and stays markdown.
      std::size_t end = i;
      std::string body_text;
      std::string_view rest = t.substr(4);
      for (;;) {
        std::size_t close = rest.find("-->");
        if (close != std::string_view::npos) {
          body_text += std::string(rest.substr(0, close));
          if (!trim(rest.substr(close + 3)).empty()) end = std::string::npos;  // text follows
          break;
        }
        body_text += std::string(rest) + "\n";
        if (++end >= lines.size()) {
          end = std::string::npos;
          break;
        }
        rest = lines[end];
      }
      if (end != std::string::npos) {
        kinds[i].kind = LineKind::comment_start;
        kinds[i].comment_end = end;
        std::string_view trimmed = body_text;
        while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\n'))
          trimmed.remove_prefix(1);
        while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\n'))
          trimmed.remove_suffix(1);
        kinds[i].comment = std::string(trimmed);
        if (kinds[i].comment == "end_slide") {
          kinds[i].kind = LineKind::end_slide;
          any_end_slide = true;
        }
        // Jumps to the comment's last line, so dashes or headings inside it are not classified.
        i = end;
        block = none;
        continue;
      }
    }
    if (t.empty()) {
      block = none;
      continue;
    }
    if (t == ". . .") {
      kinds[i].kind = LineKind::pause;
      block = none;
      continue;
    }
    if (is_dash_line(line)) {
      if (block == paragraph) {
        // A setext heading: "Title" over "---" is a heading, not a break.
        std::size_t start = i - 1;
        while (start > body && !trim(lines[start - 1]).empty() && kinds[start - 1].heading == 0 &&
               !starts_other_block(lines[start - 1]) && kinds[start - 1].kind == LineKind::text)
          --start;
        kinds[start].heading = 2;
      } else {
        kinds[i].kind = LineKind::dash_break;
        any_dash_break = true;
      }
      block = none;
      continue;
    }
    // Outside a paragraph a line of equals signs is plain text and falls through to open a
    // paragraph itself.
    if (block == paragraph && is_equals_line(line)) {
      std::size_t start = i - 1;
      while (start > body && !trim(lines[start - 1]).empty() && kinds[start - 1].heading == 0 &&
             !starts_other_block(lines[start - 1]) && kinds[start - 1].kind == LineKind::text)
        --start;
      kinds[start].heading = 1;
      block = none;
      continue;
    }
    if (int level = atx_level(line); level > 0) {
      kinds[i].heading = level;
      // A "#" heading ends on its own line, so dashes right below it are a break.
      block = none;
      continue;
    }
    if (starts_other_block(line)) {
      block = other;
    } else if (block == none) {
      block = paragraph;
    }
  }

  // 7 is one past the deepest level and means no heading was found. A deck with levels 2 and 3
  // gets 2, and only level 2 can then start slides.
  int top_level = 7;
  for (std::size_t i = body; i < lines.size(); ++i) {
    if (kinds[i].heading > 0) top_level = std::min(top_level, kinds[i].heading);
  }
  // The most explicit mark wins for the whole deck: a single end_slide comment turns dash lines
  // back into markdown and stops headings from cutting.
  deck.style = any_end_slide    ? BreakStyle::end_slide
               : any_dash_break ? BreakStyle::thematic_break
               : top_level < 7  ? BreakStyle::headings
                                : BreakStyle::single;

  // Cut the slides and their pieces.
  SlideSource slide;
  slide.line = static_cast<int>(body) + 1;
  // Neighbouring lines share one piece, which carries the number of its first line. A comment or
  // pause in between starts a new one.
  auto add_markdown = [&](std::size_t i) {
    if (slide.pieces.empty() || slide.pieces.back().kind != SlidePiece::markdown)
      slide.pieces.push_back({SlidePiece::markdown, "", static_cast<int>(i) + 1});
    slide.pieces.back().text += std::string(lines[i]) + "\n";
  };
  // A slide of blank lines alone is dropped, so two breaks in a row leave no empty slide. A
  // comment or a pause counts as content. The argument is the index, from 0, of the line where the
  // next slide starts.
  auto close_slide = [&](std::size_t next) {
    bool has_content = false;
    for (const SlidePiece& piece : slide.pieces) {
      if (piece.kind != SlidePiece::markdown ||
          piece.text.find_first_not_of(" \t\r\n") != std::string::npos)
        has_content = true;
    }
    if (has_content) deck.slides.push_back(std::move(slide));
    slide = SlideSource{};
    slide.line = static_cast<int>(next) + 1;
  };
  for (std::size_t i = body; i < lines.size(); ++i) {
    const Classified& k = kinds[i];
    if (k.kind == LineKind::end_slide) {
      close_slide(i + 1);
      i = k.comment_end;
    } else if (k.kind == LineKind::dash_break && deck.style == BreakStyle::thematic_break) {
      close_slide(i + 1);
    } else if (k.kind == LineKind::comment_start) {
      slide.pieces.push_back({SlidePiece::comment, k.comment, static_cast<int>(i) + 1});
      // The comment's text is already in its piece, so its remaining lines are passed over.
      i = k.comment_end;
    } else if (k.kind == LineKind::pause) {
      slide.pieces.push_back({SlidePiece::pause, "", static_cast<int>(i) + 1});
    } else {
      // The heading belongs to the slide it opens, so the cut comes before the line is added. Text
      // above the first such heading becomes a slide of its own.
      if (deck.style == BreakStyle::headings && k.heading == top_level) {
        close_slide(i);
        slide.line = static_cast<int>(i) + 1;
      }
      add_markdown(i);
    }
  }
  // The last slide has no break after it. A body with no content ends here with no slides and
  // still returns true.
  close_slide(lines.size());
  return true;
}

}  // namespace korvel::markdown

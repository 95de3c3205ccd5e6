/*
 * Lays out markdown as coloured lines of code page 437 cells, driven by md4c's callbacks. The
 * callbacks pass matched events to one Renderer, which gathers text in inline_cells, or in buffers
 * for code and tables, and writes it out when its block ends. Open quotes and list items add a
 * prefix to each line, and emit is where prefixes are used up. Gaps are deferred: a finished block
 * asks for one and the next block to start writes it. Wrapping is bound both by a line's cells and
 * by its encoded bytes.
 */
#include "markdown/render_markdown.h"

#include <md4c.h>

#include <algorithm>
#include <cstring>

#include "text/utf8.h"

namespace korvel::markdown {
namespace {

constexpr std::uint8_t bullets[] = {0xFE, 0xF9, 0xFA};  // ■ ∙ ·

// One level of nesting. A list carries the numbering and no prefix of its own; its items carry the
// bullet in first and as many blanks in rest, so that wrapped text lines up behind the bullet.
struct Container {
  enum Kind { quote, list, item } kind;
  Line first, rest;  // the prefix of the block's first line and of the others
  bool first_used = false;
  bool ordered = false, tight = false;
  unsigned next_number = 1;
  char delimiter = '.';
};

// Cells are kept unwrapped until the table ends, because the column widths depend on all rows.
struct TableCell {
  Line cells;
  MD_ALIGN align = MD_ALIGN_DEFAULT;
};

// The state of one layout_markdown call. It refers to the caller's theme, options, transliterator,
// layout and markdown, which must outlive it. Its stacks are pushed on entering and popped on
// leaving, so it depends on the callbacks to deliver matched events.
struct Renderer {
  std::string_view source;
  int first_line = 1;
  int width = 70;
  const Theme& theme;
  const LayoutOptions& options;
  Transliterator& t;
  Layout& out;

  Renderer(std::string_view markdown, int first, int w, const Theme& th, const LayoutOptions& o,
           Transliterator& tr, Layout& layout)
      : source(markdown), first_line(first), width(w), theme(th), options(o), t(tr), out(layout) {}

  std::vector<MD_BLOCKTYPE> open_blocks;
  std::vector<MD_SPANTYPE> open_spans;
  std::vector<Container> containers;
  std::vector<Ink> inks;  // the span colours in force, innermost last
  Line inline_cells;      // the text of the leaf block being read
  int line = 1;           // the source line last seen
  bool gap_wanted = false;
  bool in_code = false, in_heading = false, in_table = false, in_image = false;
  int heading_level = 0;
  std::string code_text, code_info;
  std::vector<std::vector<TableCell>> table;
  int head_rows = 0;
  MD_ALIGN cell_align = MD_ALIGN_DEFAULT;
  std::vector<std::string> link_targets;
  // Where the text of each open link begins in inline_cells, kept in step with link_targets.
  std::vector<std::size_t> link_starts;
  std::string image_alt;

  Ink plain() const { return theme.text; }
  Ink ink() const { return inks.empty() ? theme.text : inks.back(); }

  int line_of(const char* text) {
    // md4c can hand over text that does not lie in the source, such as a line end of its own; the
    // last known line then stands. Otherwise the line ends before the text are counted: with
    // first_line 10 and three of them, the line is 13.
    if (text >= source.data() && text < source.data() + source.size()) {
      line = first_line + static_cast<int>(std::count(source.data(), text, '\n'));
    }
    return line;
  }

  void warn(const std::string& message) {
    if (t.warnings != nullptr) t.warnings->push_back({line, message});
  }

  std::string text(const char* utf8, std::size_t size) {
    return to_cp437(std::string_view(utf8, size), line, t);
  }

  int prefix_width() const {
    int w = 0;
    // Measuring rest serves the first line as well, because both prefixes of a container are built
    // equally wide and push_container clears them together.
    for (const Container& c : containers) w += static_cast<int>(c.rest.size());
    return w;
  }

  // The prefix of the next line written: the containers' first prefixes
  // once, then their others.
  Line take_prefix() {
    Line prefix;
    for (Container& c : containers) {
      append(prefix, c.first_used ? c.rest : c.first);
      // This is what makes a bullet appear only once. Code that merely measures a line must use
      // the preview below, or the bullet would be lost.
      c.first_used = true;
    }
    return prefix;
  }

  // The prefix the next line will have, without taking it.
  Line take_prefix_preview() const {
    Line prefix;
    for (const Container& c : containers) append(prefix, c.first_used ? c.rest : c.first);
    return prefix;
  }

  void emit(const Line& line_cells) {
    Line full = take_prefix();
    append(full, line_cells);
    out.lines.push_back(full);
  }

  void blank_line() {
    Line prefix;
    // Only quote bars run through a blank line. first_used is left alone, so a bullet not yet
    // shown waits for the next line written.
    for (const Container& c : containers) {
      if (c.kind == Container::quote) append(prefix, c.rest);
    }
    out.lines.push_back(trimmed(prefix));
  }

  bool in_tight_item() const {
    // The innermost list decides, even when a quote stands between it and the text.
    for (auto it = containers.rbegin(); it != containers.rend(); ++it) {
      if (it->kind == Container::list) return it->tight;
    }
    return false;
  }

  void start_block() {
    // No gap is written at the top of the layout or in a tight item, yet the request is dropped
    // there too, so it cannot turn up later.
    if (gap_wanted && !out.lines.empty() && !in_tight_item()) blank_line();
    gap_wanted = false;
  }

  void flush_inline(Ink heading_ink = Ink{-1, -1}) {
    Line cells = inline_cells;
    // The buffer is emptied before the early return below, so text of nothing but blanks does not
    // leak into the next block.
    inline_cells.clear();
    while (!cells.empty() && cells.back().character == ' ') cells.pop_back();
    while (!cells.empty() && cells.front().character == ' ') cells.erase(cells.begin());
    if (cells.empty()) return;
    if (heading_ink.foreground >= 0) {
      for (Cell& c : cells) {
        // Only cells in the plain text colour take the heading's; links and code keep their own.
        if (c.ink == theme.text) c.ink = heading_ink;
      }
    }
    int room = std::max(8, width - prefix_width());
    Line first_prefix;
    // These prefixes are passed for wrap_cells to count their bytes. The ones that are written
    // come from emit.
    for (const Container& c : containers) append(first_prefix, c.first_used ? c.rest : c.first);
    Line rest_prefix;
    for (const Container& c : containers) append(rest_prefix, c.rest);
    std::vector<Line> lines =
        wrap_cells(cells, room, room, first_prefix, rest_prefix, window_ink(theme));
    for (const Line& l : lines) emit(l);
  }

  // Levels from 3 down share the third colour: level 5 gives min(5, 3) - 1 = 2.
  Ink heading_ink(int level) const { return theme.heading[std::min(level, 3) - 1]; }

  // Deep nesting stops indenting once the prefixes would take half the
  // window: the text keeps its room, and no line grows past the window.
  void push_container(Container c) {
    // At width 70 the limit is 35 cells: 17 nested quotes of 2 cells take 34, and the 18th gets no
    // bar of its own.
    const int used = prefix_width();
    if (used + static_cast<int>(c.rest.size()) > width / 2) c.rest.clear();
    if (used + static_cast<int>(c.first.size()) > width / 2) c.first.clear();
    containers.push_back(c);
  }

  // --- blocks ------------------------------------------------------------
  void enter_block(MD_BLOCKTYPE type, void* detail) {
    // The text of a tight list item comes without a paragraph block, so it can still be pending
    // when a nested block starts and has to be written first to stay above it. In a table,
    // inline_cells belongs to the current cell and is left alone.
    if (type != MD_BLOCK_DOC && !in_table && !inline_cells.empty()) flush_inline();
    switch (type) {
      case MD_BLOCK_QUOTE:
        start_block();
        push_container(
            {Container::quote, make_line("\xB3 ", theme.quote), make_line("\xB3 ", theme.quote)});
        inks.push_back(theme.quote);
        break;
      case MD_BLOCK_UL: {
        start_block();
        auto* d = static_cast<MD_BLOCK_UL_DETAIL*>(detail);
        // The list goes on the stack although it prints nothing, since its items look up their
        // tightness and depth there.
        Container c{Container::list, {}, {}};
        c.tight = d->is_tight != 0;
        containers.push_back(c);
        break;
      }
      case MD_BLOCK_OL: {
        start_block();
        auto* d = static_cast<MD_BLOCK_OL_DETAIL*>(detail);
        Container c{Container::list, {}, {}};
        c.tight = d->is_tight != 0;
        c.ordered = true;
        c.next_number = d->start;
        c.delimiter = d->mark_delimiter;
        containers.push_back(c);
        break;
      }
      case MD_BLOCK_LI: {
        auto* d = static_cast<MD_BLOCK_LI_DETAIL*>(detail);
        Container* list = nullptr;
        int depth = 0;
        // Finds the innermost list and counts the open ones, ordered or not. The pointer holds
        // only until push_container below, which may move the elements of the vector.
        for (Container& c : containers) {
          if (c.kind == Container::list) list = &c, ++depth;
        }
        if (list == nullptr) break;
        if (!list->tight && list->next_number != 0) start_block();
        std::string mark;
        if (list->ordered) {
          mark = std::to_string(list->next_number++) + list->delimiter;
        } else {
          // The bullets repeat with depth: a list at depth 4 has index (4 - 1) % 3 = 0 and looks
          // like the outermost.
          mark = std::string(1, static_cast<char>(bullets[(depth - 1) % 3]));
        }
        Line first = make_line(mark + " ", theme.bullet);
        // The task box joins the prefix, so wrapped lines are indented past it: 2 cells of bullet
        // and 4 of box make 6.
        if (d->is_task) append(first, d->task_mark == ' ' ? "[ ] " : "[\xFB] ", theme.bullet);
        push_container(
            {Container::item, first, make_line(std::string(first.size(), ' '), theme.text)});
        // The item's first block has to start beside the bullet, with no gap between them.
        gap_wanted = false;
        break;
      }
      case MD_BLOCK_HR:
        start_block();
        emit(make_line(
            std::string(static_cast<std::size_t>(std::max(1, width - prefix_width())), '\xC4'),
            theme.border));
        gap_wanted = true;
        break;
      case MD_BLOCK_H:
        start_block();
        in_heading = true;
        heading_level = static_cast<int>(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
        inks.push_back(heading_ink(heading_level));
        break;
      case MD_BLOCK_CODE: {
        start_block();
        in_code = true;
        code_text.clear();
        auto* d = static_cast<MD_BLOCK_CODE_DETAIL*>(detail);
        // Copied because write_code looks at it only when the block ends.
        code_info.assign(d->info.text != nullptr ? d->info.text : "", d->info.size);
        break;
      }
      case MD_BLOCK_P:
        start_block();
        break;
      case MD_BLOCK_HTML:
        start_block();
        break;
      case MD_BLOCK_TABLE:
        start_block();
        in_table = true;
        table.clear();
        head_rows = static_cast<int>(static_cast<MD_BLOCK_TABLE_DETAIL*>(detail)->head_row_count);
        break;
      case MD_BLOCK_TR:
        table.emplace_back();
        break;
      case MD_BLOCK_TH:
      case MD_BLOCK_TD:
        cell_align = static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align;
        // From here to the end of the cell, the buffer collects this cell instead of a paragraph.
        inline_cells.clear();
        if (type == MD_BLOCK_TH) inks.push_back(theme.strong);
        break;
      default:
        break;
    }
  }

  void leave_block(MD_BLOCKTYPE type) {
    switch (type) {
      case MD_BLOCK_QUOTE:
        // Pending text is written while the quote is still on the stack; after the pop it would
        // lose its bar.
        flush_inline();
        containers.pop_back();
        inks.pop_back();
        gap_wanted = true;
        break;
      case MD_BLOCK_UL:
      case MD_BLOCK_OL:
        flush_inline();
        containers.pop_back();
        gap_wanted = true;
        break;
      case MD_BLOCK_LI:
        flush_inline();
        // An item entered with no list open has pushed nothing, so the kind is checked before the
        // pop.
        if (!containers.empty() && containers.back().kind == Container::item) {
          // An empty item still shows its bullet.
          if (!containers.back().first_used) emit({});
          containers.pop_back();
        }
        break;
      case MD_BLOCK_H: {
        std::string words;
        // The words are taken before flush_inline empties the buffer. They go into the list of
        // headings and set the length of the underline.
        for (const Cell& c : inline_cells) words += static_cast<char>(c.character);
        std::size_t a = words.find_first_not_of(' '), b = words.find_last_not_of(' ');
        words = a == std::string::npos ? "" : words.substr(a, b - a + 1);
        if (!words.empty()) {
          out.headings.push_back(words);
          if (out.first_heading.empty()) out.first_heading = words;
        }
        out.only_pictures = false;
        flush_inline(heading_ink(heading_level));
        inks.pop_back();
        in_heading = false;
        if (heading_level == 1 && !words.empty()) {
          // The underline is as long as the trimmed heading, up to the room beside the prefixes: a
          // heading of 90 cells in a window of 70 gets 70.
          int w = std::min(static_cast<int>(words.size()), width - prefix_width());
          emit(make_line(std::string(static_cast<std::size_t>(w), '\xCD'), heading_ink(1)));
        }
        gap_wanted = true;
        break;
      }
      case MD_BLOCK_P:
        flush_inline();
        gap_wanted = true;
        break;
      case MD_BLOCK_CODE:
        in_code = false;
        out.only_pictures = false;
        write_code();
        gap_wanted = true;
        break;
      case MD_BLOCK_HTML:
        flush_inline();
        gap_wanted = !out.lines.empty();
        break;
      case MD_BLOCK_TH:
      case MD_BLOCK_TD:
        if (type == MD_BLOCK_TH) inks.pop_back();
        if (!table.empty()) table.back().push_back({inline_cells, cell_align});
        inline_cells.clear();
        break;
      case MD_BLOCK_TABLE:
        in_table = false;
        out.only_pictures = false;
        write_table();
        gap_wanted = true;
        break;
      default:
        break;
    }
  }

  void write_code() {
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < code_text.size()) {
      // A line end closes its row, so the last one adds no empty row: "a\nb\n" gives two rows.
      std::size_t end = code_text.find('\n', start);
      if (end == std::string::npos) end = code_text.size();
      std::string row;
      for (char c : code_text.substr(start, end - start)) {
        if (c == '\t') {
          // A tab runs to the next multiple of 4: after "ab" it becomes 2 blanks, after "abcd" 4.
          row.append(4 - row.size() % 4, ' ');
        } else {
          row += c;
        }
      }
      rows.push_back(row);
      start = end + 1;
    }
    const bool numbered =
        options.line_numbers || code_info.find("+line_numbers") != std::string::npos;
    const int room = std::max(8, width - prefix_width());
    // The digits of the last row's number and a blank: 120 rows need 3 + 1 = 4. With a room of 70
    // the text then gets 70 - 4 - 2 = 64 cells, the 2 being the blanks at the sides of the panel.
    const int number_width =
        numbered ? static_cast<int>(std::to_string(rows.size()).size()) + 1 : 0;
    int text_room = room - number_width - 2;
    // The colours' escapes count against the 79 bytes of a line too.
    for (;;) {
      // Encodes a sample line of full width, with prefix and number, and narrows the text by one
      // cell until the line keeps to the limit. At 8 cells or fewer it stops trying.
      Line sample;
      if (numbered)
        append(sample, std::string(static_cast<std::size_t>(number_width), '9'), theme.border);
      append(sample, std::string(static_cast<std::size_t>(std::max(1, text_room) + 2), 'x'),
             theme.code_block);
      Line full = take_prefix_preview();
      append(full, sample);
      if (text_room <= 8 ||
          static_cast<int>(encode_line(full, window_ink(theme)).size()) <= line_byte_limit)
        break;
      --text_room;
    }
    std::size_t widest = 0;
    std::vector<std::string> converted;
    for (const std::string& row : rows) {
      // Widths are measured after conversion, since a character of several UTF-8 bytes changes
      // length there.
      converted.push_back(to_cp437(row, line, t));
      widest = std::max(widest, converted.back().size());
    }
    // The panel is as wide as the longest row, not the window, and every part is padded to it so
    // that the background forms an even block.
    const int panel = std::min(static_cast<int>(widest), text_room);
    int number = 0;
    for (const std::string& row : converted) {
      ++number;
      std::size_t at = 0;
      bool first = true;
      // The body runs at least once, so an empty row still shows its strip of background. Long
      // rows are cut at text_room without regard to words, and only their first part is numbered.
      do {
        std::string part = row.substr(at, static_cast<std::size_t>(text_room));
        at += static_cast<std::size_t>(text_room);
        Line cells;
        if (numbered) {
          std::string n = first ? std::to_string(number) : "";
          append(cells,
                 std::string(static_cast<std::size_t>(number_width - 1) - n.size(), ' ') + n + " ",
                 theme.border);
        }
        part.resize(static_cast<std::size_t>(panel), ' ');
        append(cells, " " + part + " ", theme.code_block);
        emit(cells);
        first = false;
      } while (at < row.size());
    }
  }

  void write_table() {
    std::size_t columns = 0;
    for (const auto& row : table) columns = std::max(columns, row.size());
    if (columns == 0) return;
    // Short rows are filled up with empty cells, so that the loops below can index each row by
    // column.
    for (auto& row : table) row.resize(columns);
    std::vector<int> widths(columns, 1);
    for (const auto& row : table) {
      for (std::size_t c = 0; c < columns; ++c) {
        Line cells = trimmed(row[c].cells);
        widths[c] = std::max(widths[c], static_cast<int>(cells.size()));
      }
    }
    // Narrow the widest columns until the table fits: 3 cells of border and
    // padding per column, and one more.
    const int room = std::max(8, width - prefix_width());
    auto total = [&] {
      int sum = 1;
      for (int w : widths) sum += w + 3;
      return sum;
    };
    // Takes one cell at a time from the widest column, the first among equals. With a room of 70,
    // two columns of 40 total 87 and end as 31 and 32. Narrowing stops once the widest column is
    // down to 3.
    while (total() > room) {
      auto widest = std::max_element(widths.begin(), widths.end());
      if (*widest <= 3) break;
      --*widest;
    }
    // A column of 3 cells costs 6, so with a room of 70 twelve of them need 1 + 72 = 73 and end up
    // here.
    if (total() > room) {
      // More columns than the window has room for: each row a wrapped line
      // of its cells, split by bars.
      for (const auto& row : table) {
        Line cells;
        for (std::size_t c = 0; c < columns; ++c) {
          if (c > 0) append(cells, " \xB3 ", theme.border);
          append(cells, trimmed(row[c].cells));
        }
        for (const Line& l : wrap_cells(cells, room, room, take_prefix_preview(),
                                        take_prefix_preview(), window_ink(theme)))
          emit(l);
      }
      return;
    }
    // Draws a border line. Each run is the column's width and its 2 cells of padding, so the
    // joints meet the bars of the rows.
    auto rule = [&](std::uint8_t left, std::uint8_t middle, std::uint8_t right) {
      std::string s(1, static_cast<char>(left));
      for (std::size_t c = 0; c < columns; ++c) {
        s += std::string(static_cast<std::size_t>(widths[c] + 2), '\xC4');
        s += static_cast<char>(c + 1 < columns ? middle : right);
      }
      emit(make_line(s, theme.border));
    };
    rule(0xDA, 0xC2, 0xBF);
    for (std::size_t r = 0; r < table.size(); ++r) {
      // Each cell wrapped to its column; the row is as tall as its tallest.
      std::vector<std::vector<Line>> cells(columns);
      std::size_t height = 1;
      for (std::size_t c = 0; c < columns; ++c) {
        Line content = trimmed(table[r][c].cells);
        while (!content.empty() && content.front().character == ' ') content.erase(content.begin());
        cells[c] = wrap_cells(content, widths[c], widths[c], {}, {}, window_ink(theme));
        height = std::max(height, cells[c].size());
      }
      for (std::size_t k = 0; k < height; ++k) {
        Line row = make_line("\xB3", theme.border);
        for (std::size_t c = 0; c < columns; ++c) {
          // A cell with fewer lines than the row is tall is filled with blanks below its text.
          Line content = k < cells[c].size() ? trimmed(cells[c][k]) : Line{};
          int pad = widths[c] - static_cast<int>(content.size());
          // In a column of 7, a text of 4 leaves a pad of 3: centred, 1 goes before and 2 after;
          // right-aligned, all 3 go before. One more blank on each side keeps the text off the
          // bars.
          int before = table[r][c].align == MD_ALIGN_RIGHT    ? pad
                       : table[r][c].align == MD_ALIGN_CENTER ? pad / 2
                                                              : 0;
          append(row, std::string(static_cast<std::size_t>(1 + before), ' '), theme.text);
          append(row, content);
          append(row, std::string(static_cast<std::size_t>(pad - before + 1), ' '), theme.text);
          append(row, "\xB3", theme.border);
        }
        if (static_cast<int>(encode_line(row, window_ink(theme)).size()) > line_byte_limit) {
          for (Cell& cell : row) cell.ink = theme.text;  // too many colours for one line
        }
        emit(row);
      }
      // The rule under the head is drawn only when more rows follow it.
      if (static_cast<int>(r) + 1 == head_rows && r + 1 < table.size()) rule(0xC3, 0xC5, 0xB4);
    }
    rule(0xC0, 0xC1, 0xD9);
  }

  // --- spans -------------------------------------------------------------
  void enter_span(MD_SPANTYPE type, void* detail) {
    switch (type) {
      case MD_SPAN_EM:
        // Within a heading the colour stays the heading's. It is pushed all the same, because
        // leave_span pops one for each such span.
        inks.push_back(in_heading ? ink() : theme.emphasis);
        break;
      case MD_SPAN_STRONG:
        inks.push_back(in_heading ? ink() : theme.strong);
        break;
      case MD_SPAN_DEL:
        inks.push_back(theme.strike);
        break;
      case MD_SPAN_U:
        inks.push_back(theme.emphasis);
        break;
      case MD_SPAN_CODE:
        inks.push_back(theme.code);
        break;
      case MD_SPAN_A: {
        auto* d = static_cast<MD_SPAN_A_DETAIL*>(detail);
        link_targets.emplace_back(d->href.text != nullptr ? d->href.text : "", d->href.size);
        link_starts.push_back(inline_cells.size());
        inks.push_back(theme.link);
        break;
      }
      case MD_SPAN_IMG: {
        auto* d = static_cast<MD_SPAN_IMG_DETAIL*>(detail);
        std::string src(d->src.text != nullptr ? d->src.text : "", d->src.size);
        // The source and line are recorded at once; the label has to wait until the alt text has
        // been gathered.
        out.pictures.push_back({src, "", line});
        in_image = true;
        image_alt.clear();
        break;
      }
      default:
        break;
    }
  }

  void leave_span(MD_SPANTYPE type) {
    switch (type) {
      case MD_SPAN_EM:
      case MD_SPAN_STRONG:
      case MD_SPAN_DEL:
      case MD_SPAN_U:
      case MD_SPAN_CODE:
        inks.pop_back();
        break;
      case MD_SPAN_A: {
        inks.pop_back();
        std::string target = link_targets.back();
        std::size_t start = link_starts.back();
        link_targets.pop_back();
        link_starts.pop_back();
        std::string shown_text;
        for (std::size_t k = start; k < inline_cells.size(); ++k)
          shown_text += static_cast<char>(inline_cells[k].character);
        // An address is added only when the reader does not see it already, as with a bare address
        // used as its own link or a mail address shown without "mailto:". The target is converted
        // first because the shown text is in code page 437.
        std::string address = to_cp437(target, line, t);
        std::string bare = address.starts_with("mailto:") ? address.substr(7) : address;
        if (target.empty() || shown_text == address || shown_text == bare) break;
        if (options.links_in_notes) {
          out.notes += std::string(target) + "\n";
        } else {
          append(inline_cells, " <" + address + ">", theme.address);
        }
        break;
      }
      case MD_SPAN_IMG: {
        in_image = false;
        Picture& picture = out.pictures.back();
        std::string label = image_alt.empty() ? to_cp437(picture.source, line, t) : image_alt;
        picture.label = label;
        // marp's ![bg](...) is the slide's background, not a picture in the text.
        if (label == "bg" || label.starts_with("bg ")) {
          picture.background = true;
          break;
        }
        // Appended directly and not through add_text, so a picture's label does not count as words
        // for only_pictures.
        append(inline_cells, "[picture: " + label + "]", theme.address);
        break;
      }
      default:
        break;
    }
  }

  void add_text(MD_TEXTTYPE type, const char* text_bytes, MD_SIZE size) {
    // Comes first so that warnings raised below carry the line of this text.
    line_of(text_bytes);
    // Code is stored as it arrives; write_code converts it once the tabs are expanded.
    if (in_code) {
      code_text.append(text_bytes, size);
      return;
    }
    std::string words;
    switch (type) {
      case MD_TEXT_NULLCHAR:
        words = "?";
        break;
      case MD_TEXT_BR:
        // Not a character to draw but a mark at which wrap_cells ends the line.
        inline_cells.push_back({'\n', ink()});
        return;
      case MD_TEXT_SOFTBR:
        words = " ";
        break;
      case MD_TEXT_ENTITY:
        words = entity(std::string_view(text_bytes, size));
        break;
      case MD_TEXT_HTML: {
        // The tags go, the words between them stay; <br> breaks the line.
        std::string_view html(text_bytes, size);
        std::string kept;
        bool tags = false;
        for (std::size_t at = 0; at < html.size();) {
          if (html[at] != '<') {
            kept += html[at] == '\n' ? ' ' : html[at];
            ++at;
            continue;
          }
          std::size_t end = html.find('>', at);
          // A tag that is never closed takes the rest of this text with it.
          if (end == std::string_view::npos) end = html.size() - 1;
          std::string_view tag = html.substr(at, end - at + 1);
          if (tag.starts_with("<br") || tag.starts_with("<BR")) {
            // The words so far go out ahead of the break to keep their order, and both buffers are
            // cleared so that nothing is written twice.
            words += to_cp437(kept, line, t);
            kept.clear();
            append(inline_cells, words, ink());
            words.clear();
            inline_cells.push_back({'\n', ink()});
          }
          tags = true;
          at = end + 1;
        }
        // The flag sits in the transliterator, so all layouts that share one give a single
        // warning.
        if (tags && !t.html_reported) {
          t.html_reported = true;
          warn("HTML tags such as " +
               std::string(html.substr(0, std::min<std::size_t>(html.find('>') + 1, 40))) +
               " are left out (the words between them are kept)");
        }
        words += to_cp437(kept, line, t);
        break;
      }
      default:
        words = text(text_bytes, size);
        break;
    }
    if (in_image) {
      image_alt += words;
      return;
    }
    out.only_pictures = out.only_pictures && words.find_first_not_of(' ') == std::string::npos;
    append(inline_cells, words, ink());
  }

  std::string entity(std::string_view name) {
    static const struct {
      const char* name;
      const char* utf8;
    } known[] = {{"&amp;", "&"},
                 {"&lt;", "<"},
                 {"&gt;", ">"},
                 {"&quot;", "\""},
                 {"&apos;", "'"},
                 {"&nbsp;", " "},
                 {"&copy;", "\xC2\xA9"},
                 {"&mdash;", "\xE2\x80\x94"},
                 {"&ndash;", "\xE2\x80\x93"},
                 {"&hellip;", "\xE2\x80\xA6"},
                 {"&rarr;", "\xE2\x86\x92"},
                 {"&larr;", "\xE2\x86\x90"},
                 {"&euro;", "\xE2\x82\xAC"}};
    for (const auto& k : known) {
      if (name == k.name) return to_cp437(k.utf8, line, t);
    }
    if (name.starts_with("&#")) {
      // In "&#x41;" the digits start at index 3 and are read in base 16, giving 65; in "&#65;"
      // they start at index 2, in base 10. strtoul stops at the semicolon.
      bool hex = name.size() > 2 && (name[2] == 'x' || name[2] == 'X');
      unsigned long code =
          std::strtoul(std::string(name.substr(hex ? 3 : 2)).c_str(), nullptr, hex ? 16 : 10);
      // Zero, surrogates and numbers beyond Unicode are not encoded; such a reference is written
      // out as it stands, like an unknown name.
      if (code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
        std::string utf8;
        append_utf8(utf8, static_cast<char32_t>(code));
        return to_cp437(utf8, line, t);
      }
    }
    return to_cp437(name, line, t);
  }
};

// md4c can, on some broken input, leave a block or span it never entered:
// only what is open is closed, so the renderer's stacks always match.
int on_enter_block(MD_BLOCKTYPE type, void* detail, void* self) {
  auto* r = static_cast<Renderer*>(self);
  r->open_blocks.push_back(type);
  r->enter_block(type, detail);
  // Zero tells md4c to carry on; another value would stop the parse.
  return 0;
}
int on_leave_block(MD_BLOCKTYPE type, void*, void* self) {
  auto* r = static_cast<Renderer*>(self);
  if (r->open_blocks.empty() || r->open_blocks.back() != type) return 0;
  r->open_blocks.pop_back();
  // Spans end with their block, whatever md4c said.
  while (!r->open_spans.empty()) {
    MD_SPANTYPE span = r->open_spans.back();
    r->open_spans.pop_back();
    r->leave_span(span);
  }
  // By now the spans have popped their inks, so the one leave_block may pop is the block's own.
  r->leave_block(type);
  return 0;
}
int on_enter_span(MD_SPANTYPE type, void* detail, void* self) {
  auto* r = static_cast<Renderer*>(self);
  r->open_spans.push_back(type);
  r->enter_span(type, detail);
  return 0;
}
int on_leave_span(MD_SPANTYPE type, void*, void* self) {
  auto* r = static_cast<Renderer*>(self);
  // An event that does not match the innermost open span is ignored, so that no ink is popped
  // without its push.
  if (r->open_spans.empty() || r->open_spans.back() != type) return 0;
  r->open_spans.pop_back();
  r->leave_span(type);
  return 0;
}
int on_text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
  static_cast<Renderer*>(self)->add_text(type, text, size);
  return 0;
}

// The cells of a word run: up to the next blank or line break.
struct Word {
  std::size_t start, end;  // in the cells
};

}  // namespace

// Fills lines greedily, word by word. A line must keep to two limits: its cells to the width, and
// its encoded form, with prefix and colour changes, to line_byte_limit. The prefixes are only
// measured; putting them on is left to the caller. Runs of blanks between words become one.
std::vector<Line> wrap_cells(const Line& cells, int first_width, int rest_width,
                             const Line& first_prefix, const Line& rest_prefix, Ink plain) {
  std::vector<Line> lines;
  Line current;
  bool first = true;
  auto room = [&] { return std::max(1, first ? first_width : rest_width); };
  auto fits = [&](const Line& candidate) {
    if (static_cast<int>(candidate.size()) > room()) return false;
    Line full = first ? first_prefix : rest_prefix;
    append(full, candidate);
    return static_cast<int>(encode_line(full, plain).size()) <= line_byte_limit;
  };
  auto finish = [&] {
    lines.push_back(current);
    current.clear();
    first = false;
  };
  std::size_t at = 0;
  while (at < cells.size()) {
    if (cells[at].character == '\n') {
      // Even an empty line is finished here, so two breaks in a row leave a blank line.
      finish();
      ++at;
      while (at < cells.size() && cells[at].character == ' ') ++at;
      continue;
    }
    if (cells[at].character == ' ') {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < cells.size() && cells[end].character != ' ' && cells[end].character != '\n') ++end;
    Line word(cells.begin() + static_cast<long>(at), cells.begin() + static_cast<long>(end));
    // The joining blank takes the ink of the cell before the word, so a background colour runs on
    // through a phrase.
    Cell space{' ', at > 0 ? cells[at - 1].ink : plain};
    Line candidate = current;
    if (!candidate.empty()) candidate.push_back(space);
    append(candidate, word);
    if (fits(candidate)) {
      current = candidate;
    } else if (!current.empty()) {
      finish();
      continue;  // the word again, on a line of its own
    } else {
      // A word wider than the line: as much as fits, the rest on the next.
      Line part;
      std::size_t k = 0;
      while (k < word.size()) {
        Line more = part;
        more.push_back(word[k]);
        // The first cell is taken even when it does not fit; otherwise k could stay 0 and the
        // outer loop would never move on. At width 5, "abcdefgh" gives "abcde", and "fgh" opens
        // the next line, where more words may join it.
        if (!fits(more) && !part.empty()) break;
        part = more;
        ++k;
      }
      current = part;
      finish();
      at += k;
      continue;
    }
    at = end;
  }
  // A break at the very end adds no empty line, but empty input still yields one line.
  if (!current.empty() || lines.empty()) lines.push_back(current);
  return lines;
}

std::vector<Line> centred_lines(const std::string& cp437, int width, Ink ink) {
  std::vector<Line> out;
  for (Line& l : wrap_cells(make_line(cp437, ink), width, width, {}, {}, ink)) {
    // Half of the spare cells go in front, rounded down: 21 cells in a width of 70 get 24. Nothing
    // is added behind.
    int pad = (width - static_cast<int>(l.size())) / 2;
    Line centred = make_line(std::string(static_cast<std::size_t>(std::max(0, pad)), ' '), ink);
    append(centred, l);
    out.push_back(centred);
  }
  return out;
}

// Appends the lines of one stretch of markdown to out, keeping what is already there. first_line
// sets where the numbering of warnings and pictures starts. The Renderer is new for each call, so
// list numbers, colours and a wanted gap do not carry over.
void layout_markdown(std::string_view markdown, int first_line, int width, const Theme& theme,
                     const LayoutOptions& options, Transliterator& t, Layout& out) {
  Renderer r(markdown, first_line, width, theme, options, t, out);
  r.line = first_line;
  MD_PARSER parser{};
  parser.abi_version = 0;
  parser.flags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_TASKLISTS |
                 MD_FLAG_PERMISSIVEURLAUTOLINKS | MD_FLAG_PERMISSIVEWWWAUTOLINKS;
  parser.enter_block = on_enter_block;
  parser.leave_block = on_leave_block;
  parser.enter_span = on_enter_span;
  parser.leave_span = on_leave_span;
  parser.text = on_text;
  md_parse(markdown.data(), static_cast<MD_SIZE>(markdown.size()), &parser, &r);
  // Writes any text that no closing block has flushed.
  r.flush_inline();
}

}  // namespace korvel::markdown

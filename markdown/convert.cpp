/*
 * Turns a markdown deck into the show's files: a background and a text for each slide, and its
 * speaker notes where it has some. The source is checked as UTF-8 and split into slides, then each
 * slide's pieces are applied in order to one SlideBuild, which gathers lines, columns, notes and
 * pictures until write_slide turns it into files. A Converter lasts for the whole deck and shares
 * the output, the fonts and the list of commands already reported. Errors inside a slide do not
 * stop the run, so one pass can report several, but they make the result false.
 */
#include "markdown/convert.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "art/import.h"
#include "markdown/figlet.h"
#include "platform/pc.h"
#include "slides/background.h"
#include "text/lower_case.h"
#include "text/shown_safely.h"
#include "text/utf8.h"

namespace korvel::markdown {
namespace {

// The warnings for this limit and the next spell out 60 and 3999 in their text, so a new value
// must be changed there as well.
constexpr int show_list_limit = 60;
constexpr int text_line_limit = 3999;

// The result points into the caller's text and must not outlive it. The casts matter because
// isspace is undefined for negative values, which bytes above 0x7F are where char is signed.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The commands other presenters put in comments, and what they become here.
enum class Known { applied, reported };
// An applied command needs its own branch in presenter_command; without one it would be dropped
// with no message. A reported one needs nothing more than its entry here.
struct PresenterCommand {
  const char* name;
  Known known;
};
constexpr PresenterCommand presenter_commands[] = {
    {"pause", Known::applied},
    {"column_layout", Known::applied},
    {"column", Known::applied},
    {"reset_layout", Known::applied},
    {"jump_to_middle", Known::applied},
    {"new_line", Known::applied},
    {"new_lines", Known::applied},
    {"alignment", Known::applied},
    {"skip_slide", Known::applied},
    {"font_size", Known::reported},
    {"incremental_lists", Known::reported},
    {"no_footer", Known::reported},
    {"list_item_newlines", Known::reported},
    {"include", Known::reported},
    {"snippet_output", Known::reported},
    {"user_comment", Known::reported},
};
// marp's directives (a leading '_' scopes one to its slide).
constexpr const char* marp_directives[] = {
    "paginate",
    "header",
    "footer",
    "class",
    "theme",
    "backgroundColor",
    "backgroundImage",
    "backgroundPosition",
    "backgroundRepeat",
    "backgroundSize",
    "color",
    "size",
    "headingDivider",
    "math",
    "style",
    "transition",
    "marp",
    "lang",
    "title",
    "description",
};

struct Flow {
  std::vector<Line> lines;
};

// What the pieces of one slide have added so far. While a layout is open, columns and
// column_widths have the same length and active is an index into both; merge_columns ends that
// state. A new slide starts from a new record, so theme, alignment and layout do not carry over.
struct SlideBuild {
  const Theme* theme;
  Window window = content_window();
  std::vector<Line> main;
  std::vector<Flow> columns;
  std::vector<int> column_widths;
  int active = -1;  // the column written to; -1 the whole window
  std::string alignment = "left";
  std::string title;  // code page 437
  std::vector<std::string> headings;
  std::string notes;  // UTF-8
  bool has_art = false;
  Screen art{};
  bool art_ice = false;
  bool skip = false;
  std::string picture_path, picture_name;  // a picture for the background
  std::string picture_label;
  int picture_line = 0;
  bool only_pictures = true;
  std::vector<Picture> pictures;
};

// The folder as the start of a path within it.
std::string in_folder(const std::string& folder) {
  // An empty folder stays empty, since adding a slash would turn a relative path into one from the
  // root.
  return folder.empty() || folder.ends_with('/') ? folder : folder + "/";
}

// PNG and JPEG, by the name's ending (any case).
bool names_a_picture(const std::string& file) {
  const std::string lower = lower_case(file);
  for (const char* ending : {".png", ".jpg", ".jpeg"}) {
    // The name must be longer than the ending, so a file called just ".png" is not taken for a
    // picture.
    if (lower.size() > std::strlen(ending) && lower.ends_with(ending)) return true;
  }
  return false;
}

// A picture the deck may name: a file below its folder, not an address.
bool local_picture(const std::string& source) {
  // Two dots are refused wherever they stand, so a name such as "a..b.png" is turned down along
  // with real steps to a parent folder.
  return !source.empty() && source[0] != '/' && source.find("..") == std::string::npos &&
         source.find("://") == std::string::npos && !source.starts_with("data:");
}

// A line's bytes within the show's read: in one colour when its colours do
// not fit, cut when even that does not (the layout never makes such lines;
// this keeps the promise whatever comes).
std::string fitted_line(Line line, Ink plain) {
  std::string bytes = encode_line(line, plain);
  if (static_cast<int>(bytes.size()) <= line_byte_limit) return bytes;
  // Colour changes take bytes of their own, so giving each cell the first one's ink can shorten
  // the line without losing text. Only if that is not enough does the loop below drop cells from
  // the end, encoding again after each one.
  for (Cell& cell : line) cell.ink = line.front().ink;
  while (static_cast<int>((bytes = encode_line(line, plain)).size()) > line_byte_limit)
    line.pop_back();
  return bytes;
}

// A count written in a command: -1 when it is not digits, held to 1000.
int small_number(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return -1;
  int n = 0;
  // Holding the value at every step, not once at the end, keeps a long row of digits from
  // overflowing: "12345" goes 1, 12, 123, 1000, 1000.
  for (char c : text) n = std::min(1000, n * 10 + (c - '0'));
  return n;
}

// One of these serves the whole deck. It holds references to the options and the output, which
// must outlive it, and convert_markdown fills it by position, so the order of the first members
// matters.
struct Converter {
  const ConvertOptions& options;
  Conversion& out;
  Transliterator t;
  FontCache fonts;
  std::vector<std::string> reported;  // commands reported once each

  void warn(int line, const std::string& message) { out.warnings.push_back({line, message}); }
  void error(int line, const std::string& message) { out.errors.push_back({line, message}); }
  void report_once(int line, const std::string& key, const std::string& message) {
    // The key decides, not the message or the line, so a command used on twenty slides is reported
    // at its first place only.
    if (std::find(reported.begin(), reported.end(), key) != reported.end()) return;
    reported.push_back(key);
    warn(line, message);
  }

  Ink plain(const SlideBuild& s) const { return s.theme->text; }

  std::vector<Line>& flow(SlideBuild& s) {
    // The reference points into the slide's own vectors. Do not hold it across merge_columns or a
    // new column layout, which empty or resize the columns.
    return s.active >= 0 ? s.columns[static_cast<std::size_t>(s.active)].lines : s.main;
  }
  int flow_width(const SlideBuild& s) const {
    return s.active >= 0 ? s.column_widths[static_cast<std::size_t>(s.active)] : s.window.width;
  }

  // The columns side by side, each padded to its width, into the window.
  void merge_columns(SlideBuild& s) {
    // Callers need not know whether a layout is open: without one this changes nothing.
    if (s.columns.empty()) return;
    std::size_t height = 0;
    for (const Flow& f : s.columns) height = std::max(height, f.lines.size());
    // A blank row parts the columns from the text above them, unless that text already ends in
    // one.
    if (!s.main.empty() && !trimmed(s.main.back()).empty()) s.main.push_back({});
    for (std::size_t k = 0; k < height; ++k) {
      Line row;
      for (std::size_t c = 0; c < s.columns.size(); ++c) {
        Line cell = k < s.columns[c].lines.size() ? s.columns[c].lines[k] : Line{};
        // The resize pads short lines and cuts long ones, so the next column starts at the same
        // place on every row. Columns shorter than the tallest give blank cells.
        cell.resize(static_cast<std::size_t>(s.column_widths[c]), Cell{' ', plain(s)});
        if (c > 0) append(row, "  ", plain(s));
        append(row, cell);
      }
      row = trimmed(row);
      // Each column's line may fit the byte limit while the joined row does not, as their colour
      // changes add up. Such a row falls back to the plain ink and keeps its words.
      if (static_cast<int>(encode_line(row, window_ink(*s.theme)).size()) > line_byte_limit) {
        for (Cell& cell : row) cell.ink = plain(s);
      }
      s.main.push_back(row);
    }
    s.columns.clear();
    s.column_widths.clear();
    s.active = -1;
  }

  void new_page(SlideBuild& s) {
    const std::size_t page = static_cast<std::size_t>(s.window.lines);
    std::vector<Line>& lines = s.main;
    while (!lines.empty() && trimmed(lines.back()).empty()) lines.pop_back();
    // Trailing blanks are gone by now, so a break right after another adds no empty page, and a
    // break before any text does nothing. With a window of 20 lines, 23 lines of text are filled
    // up to 40.
    if (lines.empty()) return;
    while (lines.size() % page != 0) lines.push_back({});
  }

  void apply_command(SlideBuild& s, const SlidePiece& piece) {
    std::string_view body = trim(piece.text);
    // The name ends at the first colon, blank or line end. A search that finds nothing gives npos,
    // the largest value, so min picks the other one, and a lone word is taken whole.
    std::string_view name = body.substr(0, std::min(body.find(':'), body.find_first_of(" \n")));
    // A value counts only when the colon directly follows the name: "column: 1" gives "1", while
    // "alignment : left" gives an empty value.
    std::string_view value =
        body.find(':') != std::string_view::npos && body.find(':') == name.size()
            ? trim(body.substr(name.size() + 1))
            : std::string_view();
    const int line = piece.line;
    if (name == "speaker_note") {
      std::string note(value);
      if (note.starts_with("|") || note.starts_with(">")) note = note.substr(1);
      // The lines of a block note, their common indent taken off.
      std::string cleaned;
      std::size_t start = 0;
      // With <= the last line is taken even though no newline ends it. Each line is trimmed at
      // both ends, so deeper indents inside a note are lost too.
      while (start <= note.size()) {
        std::size_t end = note.find('\n', start);
        if (end == std::string::npos) end = note.size();
        cleaned += std::string(trim(std::string_view(note).substr(start, end - start))) + "\n";
        start = end + 1;
      }
      add_note(s, std::string(trim(cleaned)));
      return;
    }
    if (name == "korvel") {
      std::string_view rest = value;
      std::string_view verb = rest.substr(0, rest.find(' '));
      std::string_view argument = trim(rest.substr(verb.size()));
      if (verb == "theme") {
        const Theme* theme = find_theme(argument);
        // An unknown theme is an error rather than a warning, so the conversion as a whole fails,
        // though later slides are still read.
        if (theme == nullptr) {
          std::string names;
          for (int i = 0; i < theme_count; ++i)
            names += std::string(i ? ", " : "") + themes[i].name;
          error(line, "there is no theme '" + std::string(argument) + "' (themes: " + names + ")");
        } else {
          // Lines already laid out keep their inks. The new theme colours the text that follows,
          // and also the background and the text attribute, which are chosen when the slide is
          // written.
          s.theme = theme;
        }
      } else if (verb == "background") {
        read_background(s, std::string(argument), line);
      } else {
        error(line,
              "korvel: takes 'theme NAME' or 'background FILE', not '" + std::string(rest) + "'");
      }
      return;
    }
    for (const PresenterCommand& command : presenter_commands) {
      if (name != command.name) continue;
      if (command.known == Known::reported) {
        report_once(line, std::string(name),
                    "the command " + std::string(name) + " has no meaning here and is left out");
        return;
      }
      presenter_command(s, name, value, line);
      return;
    }
    std::string_view key = name.starts_with("_") ? name.substr(1) : name;
    for (const char* directive : marp_directives) {
      // "_class: lead" and "class: lead" share the key "class" and so one report. A directive's
      // name without a value is ordinary text and becomes a note.
      if (key == directive && !value.empty()) {
        report_once(line, std::string(key),
                    "the directive " + std::string(name) + " is left out (it has no meaning here)");
        return;
      }
    }
    // Any other comment is a note for the speaker, as patat and marp take it.
    add_note(s, std::string(body));
  }

  void add_note(SlideBuild& s, std::string note) {
    while (!note.empty() && (note.back() == '\n' || note.back() == ' ')) note.pop_back();
    if (note.empty()) return;
    // Notes from several comments are joined in the deck's order with a blank line between them.
    if (!s.notes.empty()) s.notes += "\n\n";
    s.notes += note;
  }

  void presenter_command(SlideBuild& s, std::string_view name, std::string_view value, int line) {
    if (name == "pause") {
      // A page is the height of the whole window, so a pause inside a column has nothing to break
      // and is ignored.
      if (s.active < 0) new_page(s);
    } else if (name == "column_layout") {
      // The open layout is closed first, even if the new widths turn out to be unusable; the text
      // then goes on below it at full width.
      merge_columns(s);
      std::vector<int> weights;
      int weight = -1;
      // The added blank ends a number that stands last, as in "1 2". A weight of -1 means no digit
      // has been read yet, which keeps a written 0 apart from no number.
      for (char c : std::string(value) + " ") {
        if (std::isdigit(static_cast<unsigned char>(c))) {
          weight = std::min(100, std::max(weight, 0) * 10 + (c - '0'));
        } else if (weight >= 0) {
          weights.push_back(weight);
          weight = -1;
        }
      }
      // Zero weights go before the count is checked, so "[0, 1, 1]" gives two columns and the sum
      // divided by below cannot be zero.
      weights.erase(std::remove(weights.begin(), weights.end(), 0), weights.end());
      if (weights.size() < 2 || weights.size() > 4) {
        warn(line, "column_layout " + std::string(value) +
                       " is left out: give two to four widths, such as [1, 1]");
        return;
      }
      int sum = 0;
      for (int w : weights) sum += w;
      // Two blanks stand between neighbouring columns. In a window 76 wide, [1, 2] leaves room for
      // 74: the first column gets 74 * 1 / 3 = 24, and the last takes the other 50, so rounding
      // loses no cells.
      const int room = s.window.width - 2 * static_cast<int>(weights.size() - 1);
      int used = 0;
      for (std::size_t k = 0; k < weights.size(); ++k) {
        int w = k + 1 == weights.size() ? room - used : room * weights[k] / sum;
        s.column_widths.push_back(std::max(4, w));
        used += w;
      }
      s.columns.resize(weights.size());
      s.active = 0;
    } else if (name == "column") {
      int index = small_number(value);
      // Columns count from 0, and a value that is not a number arrives as -1. A refused command
      // leaves active alone, so text keeps going where it went before.
      if (s.columns.empty() || index < 0 || index >= static_cast<int>(s.columns.size())) {
        warn(line, "column " + std::string(value) +
                       " is not a column of the layout: its text goes on below");
        return;
      }
      s.active = index;
    } else if (name == "reset_layout") {
      merge_columns(s);
    } else if (name == "jump_to_middle") {
      merge_columns(s);
      std::size_t middle = static_cast<std::size_t>(s.window.lines / 2);
      // The position is taken within the current page. In a window of 20 lines, 23 lines are
      // filled up to 30, the middle of the second page; text already past the middle is not moved.
      while (s.main.size() % static_cast<std::size_t>(s.window.lines) < middle)
        s.main.push_back({});
    } else if (name == "new_line" || name == "new_lines") {
      // The clamp also turns the -1 of an unreadable count into no lines at all.
      int count = name == "new_line" ? 1 : std::clamp(small_number(value), 0, 50);
      for (int k = 0; k < count; ++k) flow(s).push_back({});
    } else if (name == "alignment") {
      if (value == "left" || value == "center" || value == "centre" || value == "right") {
        // add_markdown compares with "center" alone, so the other spelling is changed here. The
        // setting applies to pieces that come later on this slide.
        s.alignment = value == "centre" ? "center" : std::string(value);
      } else {
        warn(line, "alignment " + std::string(value) + " is left out: give left, center or right");
      }
    } else if (name == "skip_slide") {
      // This only sets a mark. The remaining pieces are still worked through, so their errors and
      // warnings are reported even for a skipped slide.
      s.skip = true;
    }
  }

  // A background named in the deck: any art format the importer reads,
  // found below the deck's folder.
  void read_background(SlideBuild& s, const std::string& file, int line) {
    if (file.empty() || file[0] == '/' || file.find("..") != std::string::npos) {
      error(line, "background " + file + ": give a file in the deck's folder or below it");
      return;
    }
    std::string path = in_folder(options.source_folder) + file;
    // The path is listed before the file is opened, so a missing or damaged background still
    // counts as an input.
    out.inputs.push_back(path);
    // A PNG or JPEG is not read here. Its path travels with the slide into out.pictures, next to
    // the places of the files it belongs to.
    if (names_a_picture(file)) {
      s.picture_path = path;
      s.picture_name = file;
      s.picture_line = line;
      return;
    }
    std::vector<std::uint8_t> bytes;
    FileStatus status = read_file(path.c_str(), 64u << 20, -1, bytes);
    if (status != FileStatus::ok) {
      error(line, "background " + file + ": " + file_status_text(status));
      return;
    }
    std::size_t dot = file.rfind('.');
    std::string extension = dot == std::string::npos ? "" : file.substr(dot);
    art::ArtImage image = art::import_art(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), extension);
    if (!image.error.empty()) {
      error(line, "background " + file + ": " + image.error);
      return;
    }
    for (const std::string& w : image.warnings) warn(line, "background " + file + ": " + w);
    s.art = art::screen_from_canvas(image.canvas, 0);
    s.art_ice = image.ice;
    s.has_art = true;
  }

  void add_markdown(SlideBuild& s, const SlidePiece& piece) {
    Layout layout;
    // The text is wrapped for the column active now, so a column command must come before the
    // piece it is meant for.
    layout_markdown(piece.text, piece.line, flow_width(s), *s.theme, options.layout, t, layout);
    for (const std::string& h : layout.headings) s.headings.push_back(h);
    if (s.title.empty()) s.title = layout.first_heading;
    if (!layout.notes.empty()) add_note(s, layout.notes);
    // A single piece with other content clears this for the whole slide, which then cannot become
    // a picture with a caption.
    s.only_pictures = s.only_pictures && layout.only_pictures;
    for (const Picture& p : layout.pictures) s.pictures.push_back(p);
    std::vector<Line>& lines = flow(s);
    if (!lines.empty() && !trimmed(lines.back()).empty() && !layout.lines.empty())
      lines.push_back({});
    const int width = flow_width(s);
    // The piece moves as a block, so a list keeps its bullets in a column.
    int widest = 0;
    for (const Line& l : layout.lines)
      widest = std::max(widest, static_cast<int>(trimmed(l).size()));
    // One shift serves all lines. If the widest is 30 in a flow of 40, centring moves each line by
    // 5 and right alignment by 10.
    const int room = width - widest;
    for (Line& l : layout.lines) {
      Line shown = trimmed(l);
      int pad = room;
      if (s.alignment != "left" && pad > 0 && !shown.empty()) {
        Line aligned = make_line(
            std::string(static_cast<std::size_t>(s.alignment == "center" ? pad / 2 : pad), ' '),
            plain(s));
        append(aligned, shown);
        // The blanks in front take bytes too. A line they would push past the limit stays at the
        // left, whole.
        if (static_cast<int>(encode_line(aligned, window_ink(*s.theme)).size()) <= line_byte_limit)
          shown = aligned;
      }
      lines.push_back(shown);
    }
  }

  // The bytes of a text file for these lines in this window.
  std::string text_file(const SlideBuild& s, std::vector<Line> lines, int first_line) {
    while (!lines.empty() && trimmed(lines.back()).empty()) lines.pop_back();
    const std::size_t page = static_cast<std::size_t>(s.window.lines);
    // The check comes after trailing blanks are dropped, so blank filling at the end cannot cause
    // this warning.
    if (lines.size() > static_cast<std::size_t>(text_line_limit)) {
      warn(first_line, "the slide has " + std::to_string(lines.size()) +
                           " lines; the show reads 3999: the rest is left out");
      lines.resize(static_cast<std::size_t>(text_line_limit));
    }
    // A text no longer than its window loses its last line: end it blank.
    if (lines.size() < page) {
      // In a window of 20 lines, 5 lines become 20 and the last of them is blank; exactly 20
      // become 21. Either way the line that is lost holds no text.
      lines.resize(page);
    } else if (lines.size() == page) {
      lines.push_back({});
    }
    const Window& w = s.window;
    std::string bytes = std::to_string(w.lines) + "," + std::to_string(w.width) + "," +
                        std::to_string(w.top) + "," + std::to_string(w.left) + "," +
                        std::to_string(s.theme->text_attr) +
                        (s.has_art && !s.art_ice ? ",0,0\r\n" : ",1,0\r\n");
    for (const Line& l : lines) bytes += fitted_line(l, window_ink(*s.theme)) + "\r\n";
    return bytes;
  }

  static std::string name_part(const std::string& title) {
    std::string name;
    for (char c : title) {
      // Letters and digits in ASCII alone are kept, up to six: "My first talk" gives "MYFIRS". A
      // title with none of them falls back to "SLIDE".
      if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (name.size() == 6) break;
    }
    return name.empty() ? "SLIDE" : name;
  }

  void write_slide(const SlideBuild& s, const std::vector<Line>& lines, bool title_slide,
                   int first_line) {
    // Slides that are skipped or empty never get here, so the numbers run without gaps.
    const int number = out.slides + 1;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d", number);
    std::string stem =
        prefix + (title_slide ? std::string("TITLE")
                              : name_part(s.title.empty() ? s.picture_label : s.title));
    Screen screen =
        s.has_art ? s.art : theme_background(*s.theme, s.title, title_slide, fonts, out.warnings);
    std::string background(std::begin(bsave_header), std::end(bsave_header));
    background.append(reinterpret_cast<const char*>(screen.cells.data()), screen.cells.size());
    // The background and the text must be pushed together and in this order: the picture entry
    // below finds them by counting back from the end of the list.
    out.files.push_back({stem + ".DEB", background});
    out.files.push_back({stem + ".DET", text_file(s, lines, first_line)});
    if (!s.picture_path.empty())
      out.pictures.push_back({out.files.size() - 2, out.files.size() - 1, s.picture_path,
                              s.picture_name, s.picture_line});
    // The notes come after the picture entry, since one more file before it would shift the two
    // places it counts back to.
    if (!s.notes.empty()) out.files.push_back({stem + ".NOTES", s.notes + "\n"});
    ++out.slides;
  }

  void title_slide(const FrontMatter& front) {
    SlideBuild s;
    s.theme = options.theme != nullptr ? options.theme : &default_theme();
    s.window = title_slide_window();
    const int w = s.window.width;
    // A field is a line of markdown, as the other presenters read it: its
    // words, without the marks of emphasis or code ("My **first** talk").
    auto words_of = [&](const std::string& utf8, int line) {
      Layout layout;
      // The field is laid out only to get rid of its markup. The lines are then joined by single
      // blanks, and centred_lines breaks the words anew.
      layout_markdown(utf8, line, w, *s.theme, LayoutOptions{}, t, layout);
      std::string words;
      for (const Line& l : layout.lines) {
        std::string text;
        for (const Cell& c : l) text += static_cast<char>(c.character);
        const std::size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
        if (a == std::string::npos) continue;
        if (!words.empty()) words += ' ';
        words += text.substr(a, b - a + 1);
      }
      return words;
    };
    s.title = words_of(front.title, front.line);
    std::vector<Line> lines;
    auto add = [&](const std::string& utf8, int line, Ink ink) {
      if (utf8.empty()) return;
      const std::string words = words_of(utf8, line);
      if (words.empty()) return;
      // A blank line goes between fields, not after each, so a field that is empty or has no words
      // leaves no gap.
      if (!lines.empty()) lines.push_back({});
      for (Line& l : centred_lines(words, w, ink)) lines.push_back(l);
    };
    add(front.title, front.line, s.theme->heading[0]);
    add(front.sub_title, front.sub_title_line, s.theme->emphasis);
    add(front.author, front.author_line, s.theme->strong);
    add(front.date, front.date_line, s.theme->text);
    write_slide(s, lines, true, front.line);
  }

  void slide(const SlideSource& source) {
    SlideBuild s;
    // The theme starts over for each slide, so one chosen by a comment lasts for that slide only.
    s.theme = options.theme != nullptr ? options.theme : &default_theme();
    for (const SlidePiece& piece : source.pieces) {
      switch (piece.kind) {
        case SlidePiece::markdown:
          add_markdown(s, piece);
          break;
        case SlidePiece::comment:
          apply_command(s, piece);
          break;
        case SlidePiece::pause:
          if (s.active < 0) new_page(s);
          break;
      }
    }
    // Text still in columns reaches s.main only here; without this a slide that ends inside a
    // layout would lose it.
    merge_columns(s);
    if (s.skip) return;
    // A picture on a slide of its own is the slide's background, with its
    // description as a caption at the foot.
    if (s.only_pictures && s.pictures.size() == 1 && s.headings.empty() && !s.has_art &&
        s.picture_path.empty() && s.active < 0 && !s.pictures[0].background &&
        local_picture(s.pictures[0].source)) {
      const Picture& p = s.pictures[0];
      s.picture_path = in_folder(options.source_folder) + p.source;
      out.inputs.push_back(s.picture_path);
      s.picture_name = p.source;
      s.picture_line = p.line;
      std::string caption = p.label;
      // The label keeps the full description, which names the files when the slide has no title,
      // while the caption shown may be cut.
      s.picture_label = caption;
      // A long caption becomes 67 characters and three dots, 70 in all. With a blank on each side
      // the window is 72 wide and starts at column 1 + (80 - 72) / 2 = 5.
      if (caption.size() > 70) caption = caption.substr(0, 67) + "...";
      const int width = std::max(1, static_cast<int>(caption.size()) + 2);
      s.window = {23, 1 + (80 - width) / 2, 2, width};
      s.main = {make_line(" " + caption, s.theme->address)};
      write_slide(s, s.main, false, source.line);
      return;
    }
    for (const Picture& p : s.pictures) {
      if (p.background) {
        // The first usable background wins: art or a picture named by a command was set while the
        // pieces were read, and so comes before any picture marked as background.
        if (!s.has_art && s.picture_path.empty() && local_picture(p.source)) {
          s.picture_path = in_folder(options.source_folder) + p.source;
          s.picture_name = p.source;
          s.picture_line = p.line;
          out.inputs.push_back(s.picture_path);
        } else {
          warn(p.line, "the background picture " + p.source +
                           " is left out: the slide has one already, or it is not a file in the "
                           "deck's folder");
        }
        continue;
      }
      warn(p.line, "the picture " + p.source +
                       " is shown as its description: only a picture on a slide of its own, or "
                       "one named by <!-- korvel: background FILE -->, becomes a background");
    }
    // A slide with nothing to show or say makes no files and takes no number. Notes alone are
    // enough to keep it.
    if (s.main.empty() && s.notes.empty() && !s.has_art && s.picture_path.empty()) return;
    write_slide(s, s.main, false, source.line);
  }
};

}  // namespace

std::string format_warning(const std::string& file, const Warning& warning, bool error) {
  std::string out = file;
  if (warning.line > 0) out += ":" + std::to_string(warning.line);
  out += error ? ": error: " : ": warning: ";
  // The message may quote the source: nothing of it may act on the terminal.
  out += shown_safely(warning.message, 2000);
  return out;
}

bool convert_markdown(std::string_view source, const ConvertOptions& options,
                      Conversion& conversion) {
  conversion = Conversion{};
  // The source must be UTF-8: name the first line that is not.
  {
    int line = 1;
    for (std::size_t at = 0; at < source.size();) {
      // The whole source is checked before anything is laid out, so a bad byte gives one error
      // with its line and no files.
      const Utf8Char read = decode_utf8(source.substr(at));
      const std::size_t taken = read.length;
      if (!read.valid) {
        conversion.errors.push_back(
            {line, "this line is not UTF-8 (convert the file with iconv -t UTF-8)"});
        return false;
      }
      if (source[at] == '\n') ++line;
      at += taken;
    }
  }
  Converter c{options, conversion, {}, {}, {}};
  // This must be set before the first slide, because each layout is handed this same t.
  c.t.warnings = &conversion.warnings;
  DeckSource deck;
  std::string error;
  if (!read_deck_source(source, deck, conversion.warnings, error)) {
    std::size_t colon = error.find(": ");
    int line = error.starts_with("line ") ? std::atoi(error.c_str() + 5) : 0;
    conversion.errors.push_back(
        {line, colon == std::string::npos ? error : error.substr(colon + 2)});
    return false;
  }
  conversion.style = deck.style;
  if (deck.has_front && !deck.front.title.empty()) {
    c.title_slide(deck.front);
  } else if (deck.has_front &&
             !(deck.front.author + deck.front.date + deck.front.sub_title).empty()) {
    c.warn(1,
           "the front matter's sub_title, author and date stand on a title slide, which needs a "
           "title: they are left out");
  }
  for (const SlideSource& slide : deck.slides) c.slide(slide);
  // The cache fills while backgrounds are drawn, so the fonts used are known only once all slides
  // are done.
  for (const auto& font : c.fonts.loaded)
    conversion.inputs.push_back(figlet_folder() + "/" + font.first);
  if (conversion.slides == 0) c.error(0, "the deck holds no slide");
  // Names sort in the deck's order: three digits for them all past 99.
  if (conversion.slides > 99) {
    for (OutputFile& file : conversion.files) {
      if (file.name.find_first_not_of("0123456789") == 2) file.name = "0" + file.name;
    }
  }
  // This is only a warning: the slides past the limit are still converted and their files kept.
  if (conversion.slides > show_list_limit)
    c.warn(0, "the deck has " + std::to_string(conversion.slides) +
                  " slides: the show takes the first 60");
  std::stable_sort(conversion.warnings.begin(), conversion.warnings.end(),
                   [](const Warning& a, const Warning& b) { return a.line < b.line; });
  // Warnings do not fail the conversion. After an error inside a slide the files made so far are
  // still in the record, so callers must go by this result.
  return conversion.errors.empty();
}

}  // namespace korvel::markdown

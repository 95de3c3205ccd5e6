/*
 * Turns the bytes of an art file into a canvas and moves cells between canvases and screens.
 * import_art splits off the SAUCE record, settles the format and then the starting width, and
 * hands the body to the matching entry of the readers table. The readers report through the
 * ArtImage they fill: an error ends the work, while counters such as past_the_edge are put into
 * words afterwards by tell_what_was_met. The format must be settled before the width, because
 * sauce_width reads the record differently for BinaryText.
 */
#include "art/import.h"

#include <algorithm>
#include <map>
#include <string>

#include "art/ans.h"
#include "art/readers.h"
#include "text/lower_case.h"
#include "text/utf8.h"

namespace korvel::art {
namespace {

struct Extension {
  const char* name;
  Format format;
};

// Names are in lower case without the dot, because from_extension brings its argument to that form
// before comparing.
constexpr Extension extensions[] = {
    {"ans", Format::ans},  {"ice", Format::ans},  {"bin", Format::bin},     {"xb", Format::xbin},
    {"adf", Format::adf},  {"idf", Format::idf},  {"pcb", Format::pcboard}, {"txt", Format::text},
    {"asc", Format::text}, {"nfo", Format::text}, {"diz", Format::text},
};

struct Reader {
  Format format;
  const char* name;
  void (*read)(std::string_view body, ArtImage& image);
};

// Serves both import_art, which looks up the function, and format_name, which looks up the name.
// Format::unknown has no entry, so it is never read and its name comes from the fallback.
constexpr Reader readers[] = {
    {Format::ans, "ANSI", read_ans},     {Format::bin, "BinaryText", read_bin},
    {Format::xbin, "XBin", read_xbin},   {Format::adf, "Artworx", read_adf},
    {Format::idf, "iCE Draw", read_idf}, {Format::pcboard, "PCBoard", read_pcboard},
    {Format::text, "text", read_text},
};

// Unknown here means that the record does not decide, and detect_format goes on to the name and
// then the content.
Format from_sauce(const Sauce& sauce) {
  if (!sauce.present) return Format::unknown;
  if (sauce.data_type == sauce_binary_text) return Format::bin;
  if (sauce.data_type == sauce_xbin) return Format::xbin;
  if (sauce.data_type != sauce_character) return Format::unknown;
  if (sauce.file_type == sauce_ansi || sauce.file_type == sauce_ansimation) return Format::ans;
  if (sauce.file_type == sauce_pcboard) return Format::pcboard;
  return Format::unknown;  // ASCII is said of many formats' files
}

Format from_extension(std::string_view extension) {
  if (extension.starts_with('.')) extension.remove_prefix(1);
  const std::string lower = lower_case(extension);
  for (const Extension& entry : extensions) {
    if (lower == entry.name) return entry.format;
  }
  return Format::unknown;
}

// Text-like formats whose name says nothing of escapes.
bool text_like(Format format) { return format == Format::text; }

// The XBin signature is tested first because it is fixed at the start of the file, while the two
// searches could match bytes anywhere in binary cell data. Text is the last resort, so this never
// returns unknown.
Format from_content(std::string_view body) {
  if (body.starts_with("XBIN\x1A")) return Format::xbin;
  if (body.find("\x1B[") != std::string_view::npos) return Format::ans;
  if (body.find("@X") != std::string_view::npos) return Format::pcboard;
  return Format::text;
}

// The width a text-like or .BIN file is drawn at, from its record.
int sauce_width(const Sauce& sauce, Format format, ArtImage& image) {
  if (format == Format::bin) {
    // A width in tinfo goes first; otherwise the file type holds half the width, so a file type of
    // 80 means 160 columns.
    int width = sauce.tinfo[0] != 0 ? sauce.tinfo[0] : 2 * sauce.file_type;
    if (sauce.present && width > 0) return width;
    warn(image, "no SAUCE record gives its width: read as 160 columns, as the editors do");
    return 160;
  }
  if (sauce.present && sauce.data_type == sauce_character && sauce.tinfo[0] != 0)
    return sauce.tinfo[0];
  return 80;
}

}  // namespace

Format detect_format(const Sauce& sauce, std::string_view extension, std::string_view body,
                     std::string* chosen_by) {
  std::string why = "its SAUCE record";
  Format format = from_sauce(sauce);
  if (format == Format::unknown) {
    format = from_extension(extension);
    why = "its name";
    // from_sauce never answers text, so this overrules a file name but not a record.
    if (text_like(format) && ansi_escape_count(body) > 0) {
      format = Format::ans;
      why = "its content (ANSI escapes, though its name says text)";
    }
  }
  if (format == Format::unknown) {
    format = from_content(body);
    why = "its content";
  }
  if (chosen_by != nullptr) *chosen_by = why;
  return format;
}

Format format_from_name(std::string_view name) { return from_extension(name); }

// Parameters are skipped up to the final byte, and a sequence cut off by the end of the body is
// not counted. ESC[1;31m counts, while ESC[?25h does not, since h is not among the finals.
int ansi_escape_count(std::string_view body) {
  int count = 0;
  for (std::size_t at = body.find("\x1B["); at != std::string_view::npos;
       at = body.find("\x1B[", at + 1)) {
    std::size_t end = at + 2;
    while (end < body.size() && body[end] >= 0x30 && body[end] <= 0x3F) ++end;
    if (end < body.size() &&
        std::string_view("mHfABCDJKsu").find(body[end]) != std::string_view::npos)
      ++count;
  }
  return count;
}

const char* format_name(Format format) {
  for (const Reader& reader : readers) {
    if (reader.format == format) return reader.name;
  }
  return "unknown";
}

namespace {

// What the reader met that the author should hear about.
void tell_what_was_met(std::string_view body, ArtImage& image) {
  // Looks no further than the first Ctrl-Z, where read_ans stops drawing too.
  if (image.format == Format::ans && utf8_likely(body.substr(0, body.find('\x1A'))))
    warn(image,
         "it looks like UTF-8, but ANSI art is code page 437: each character above ASCII is drawn "
         "as two to four glyphs; convert it first with iconv -f UTF-8 -t CP437");
  if (image.past_the_edge > 0)
    warn(image, "it moves the cursor to column " + std::to_string(image.past_the_edge_column) +
                    (image.past_the_edge > 1
                         ? " (and " + std::to_string(image.past_the_edge - 1) + " more moves)"
                         : std::string()) +
                    ", past the " + std::to_string(image.canvas.width) +
                    " columns it is read at, and no SAUCE record gives a wider width: what is "
                    "drawn there piles up in the last column");
  if (image.wrapped_line_ends > 0)
    warn(image, std::to_string(image.wrapped_line_ends) + " of its lines fill all " +
                    std::to_string(image.canvas.width) +
                    " columns and then end: as ANSI art is drawn, the character in the last "
                    "column takes the cursor on to the next row and the line end starts another, "
                    "so each leaves an empty row (editors save full rows without a line end)");
}

}  // namespace

ArtImage import_art(std::string_view bytes, std::string_view extension, Format forced) {
  ArtImage image;
  SaucedFile file = split_sauce(bytes);
  image.sauce = file.sauce;
  image.format = detect_format(file.sauce, extension, file.body, &image.chosen_by);
  // Has to come before sauce_width, so that a forced format also decides how the width is found.
  if (forced != Format::unknown) image.format = forced, image.chosen_by = "--format";
  // A starting value from the record; read_adf and read_idf turn it on whatever the record says.
  image.ice = file.sauce.flags & sauce_ice_colours;
  int width = sauce_width(file.sauce, image.format, image);
  // Checked before any reader runs, since the readers size their rows by this width.
  if (width > max_width) {
    image.error = "its width of " + std::to_string(width) + " columns is more than " +
                  std::to_string(max_width);
    return image;
  }
  image.canvas.width = width;
  for (const Reader& reader : readers) {
    if (reader.format == image.format) reader.read(file.body, image);
  }
  // After an error there is no picture for these warnings to describe.
  if (image.error.empty()) tell_what_was_met(file.body, image);
  return image;
}

Screen screen_from_canvas(const Canvas& canvas, int first_row, Cell pad) {
  Screen screen;
  for (int row = 0; row < screen_rows; ++row) {
    for (int column = 0; column < screen_columns; ++column) {
      const bool inside = column < canvas.width && first_row + row < canvas.height;
      Cell cell = inside ? cell_at(canvas, column, first_row + row) : pad;
      // Each cell takes two bytes, character then attribute: row 1, column 2 is cell 82, at bytes
      // 164 and 165.
      screen.cells[2 * (row * screen_columns + column)] = cell.character;
      screen.cells[2 * (row * screen_columns + column) + 1] = cell.attribute;
    }
  }
  return screen;
}

Cell own_blank(const Canvas& canvas) {
  // Keyed by character and then attribute, so the same blank in two colours is counted as two.
  std::map<std::pair<int, int>, int> counts;
  for (const Cell& cell : canvas.cells)
    if (cell.character == 0x00 || cell.character == 0x20 || cell.character == 0xFF)
      ++counts[{cell.character, cell.attribute}];
  Cell blank;
  int most = 0;
  for (const auto& [cell, count] : counts) {
    // Strictly more, so on a tie the first key in map order stays: character 00 beats 20 when both
    // occur equally often.
    if (count > most) {
      most = count;
      blank = Cell{static_cast<std::uint8_t>(cell.first), static_cast<std::uint8_t>(cell.second)};
    }
  }
  return blank;
}

Canvas canvas_from_screen(const Screen& screen) {
  Canvas canvas;
  canvas.width = screen_columns;
  // Needs the width set first; the loop below then fills the cells this creates.
  grow_to(canvas, screen_rows);
  for (std::size_t i = 0; i < canvas.cells.size(); ++i)
    canvas.cells[i] = Cell{screen.cells[2 * i], screen.cells[2 * i + 1]};
  return canvas;
}

}  // namespace korvel::art

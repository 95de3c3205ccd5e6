#include "art/import.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "art/ans.h"
#include "art/readers.h"

namespace korvel::art {
namespace {

struct Extension {
  const char* name;
  Format format;
};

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

constexpr Reader readers[] = {
    {Format::ans, "ANSI", read_ans},     {Format::bin, "BinaryText", read_bin},
    {Format::xbin, "XBin", read_xbin},   {Format::adf, "Artworx", read_adf},
    {Format::idf, "iCE Draw", read_idf}, {Format::pcboard, "PCBoard", read_pcboard},
    {Format::text, "text", read_text},
};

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
  std::string lower(extension);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Extension& entry : extensions) {
    if (lower == entry.name) return entry.format;
  }
  return Format::unknown;
}

Format from_content(std::string_view body) {
  if (body.starts_with("XBIN\x1A")) return Format::xbin;
  if (body.find("\x1B[") != std::string_view::npos) return Format::ans;
  if (body.find("@X") != std::string_view::npos) return Format::pcboard;
  return Format::text;
}

// The width a text-like or .BIN file is drawn at, from its record.
int sauce_width(const Sauce& sauce, Format format, ArtImage& image) {
  if (format == Format::bin) {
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

Format detect_format(const Sauce& sauce, std::string_view extension, std::string_view body) {
  Format format = from_sauce(sauce);
  if (format == Format::unknown) format = from_extension(extension);
  if (format == Format::unknown) format = from_content(body);
  return format;
}

const char* format_name(Format format) {
  for (const Reader& reader : readers) {
    if (reader.format == format) return reader.name;
  }
  return "unknown";
}

ArtImage import_art(std::string_view bytes, std::string_view extension) {
  ArtImage image;
  SaucedFile file = split_sauce(bytes);
  image.sauce = file.sauce;
  image.format = detect_format(file.sauce, extension, file.body);
  image.ice = file.sauce.flags & sauce_ice_colours;
  int width = sauce_width(file.sauce, image.format, image);
  if (width > max_width) {
    image.error = "its width of " + std::to_string(width) + " columns is more than " +
                  std::to_string(max_width);
    return image;
  }
  image.canvas.width = width;
  for (const Reader& reader : readers) {
    if (reader.format == image.format) reader.read(file.body, image);
  }
  return image;
}

Screen screen_from_canvas(const Canvas& canvas, int first_row) {
  Screen screen;
  for (int row = 0; row < screen_rows; ++row) {
    for (int column = 0; column < screen_columns; ++column) {
      Cell cell = cell_at(canvas, column, first_row + row);
      screen.cells[2 * (row * screen_columns + column)] = cell.character;
      screen.cells[2 * (row * screen_columns + column) + 1] = cell.attribute;
    }
  }
  return screen;
}

Canvas canvas_from_screen(const Screen& screen) {
  Canvas canvas;
  canvas.width = screen_columns;
  grow_to(canvas, screen_rows);
  for (std::size_t i = 0; i < canvas.cells.size(); ++i)
    canvas.cells[i] = Cell{screen.cells[2 * i], screen.cells[2 * i + 1]};
  return canvas;
}

}  // namespace korvel::art

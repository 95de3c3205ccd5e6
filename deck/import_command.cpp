// korvel-deck import ART [-o NAME.DEB] [--row N] [--det NAME.DET]
#include <cstdio>
#include <string>

#include "art/import.h"
#include "deck/arguments.h"
#include "deck/art_commands.h"
#include "deck/file_io.h"
#include "deck/slide_files.h"
#include "deck/text_source.h"

namespace korvel::deck {
namespace {

constexpr OptionSpec import_options[] = {{"-o", true}, {"--row", true}, {"--det", true}};

int fail(const std::string& text, int status) {
  std::fprintf(stderr, "korvel-deck import: %s\n", text.c_str());
  return status;
}

void tell_about(const std::string& path, const art::ArtImage& image) {
  std::printf("%s: %s, %d x %d cells\n", path.c_str(), art::format_name(image.format),
              image.canvas.width, image.canvas.height);
  const art::Sauce& sauce = image.sauce;
  if (!sauce.title.empty()) std::printf("  title: %s\n", printable(sauce.title).c_str());
  if (!sauce.author.empty()) std::printf("  author: %s\n", printable(sauce.author).c_str());
  if (!sauce.group.empty()) std::printf("  group: %s\n", printable(sauce.group).c_str());
  for (const std::string& line : sauce.comments)
    std::printf("  comment: %s\n", printable(line).c_str());
  if (!sauce.font.empty() && !sauce.font.starts_with("IBM VGA"))
    std::fprintf(stderr, "warning: it was drawn for the font '%s': the slide shows the VGA font\n",
                 printable(sauce.font).c_str());
  for (const std::string& warning : image.warnings)
    std::fprintf(stderr, "warning: %s\n", warning.c_str());
  if (image.canvas.width > art::screen_columns)
    std::fprintf(stderr, "warning: it is %d columns wide: the columns after 80 are cut\n",
                 image.canvas.width);
}

// The first row shown, 0-based; -1 after telling what is wrong.
int first_row(const Arguments& arguments, const art::ArtImage& image) {
  const std::string* row = option_value(arguments, "--row");
  int height = image.canvas.height;
  int first = 1;
  if (row != nullptr) {
    first = row->find_first_not_of("0123456789") == std::string::npos && row->size() <= 6
                ? std::stoi("0" + *row)
                : 0;
    if (first < 1 || first > std::max(height, 1))
      return fail("--row " + *row + ": give a row from 1 to " + std::to_string(std::max(height, 1)), 2), -1;
  }
  if (height > art::screen_rows)
    std::printf("  it is %d rows tall: rows %d to %d are taken (--row N picks the first)\n", height,
                first, std::min(first + art::screen_rows - 1, height));
  return first - 1;
}

// Attribute bit 7 means what the art says in the slide's text file.
int write_bright_flag(const std::string& path, bool ice) {
  std::string bytes, error;
  SlideHeader header;
  if (!read_text_header(path, header) || !read_whole_file(path, bytes, error))
    return fail(path + ": the show cannot read it as a text file (make it with korvel-deck text)", 1);
  if (!set_header_field(bytes, 6, ice ? 1 : 0)) return fail(path + ": its header has no field 6", 1);
  if (!write_whole_file(path, bytes, error)) return fail(path + ": " + error, 1);
  std::printf("  %s: field 6 (bright background) set to %d\n", path.c_str(), ice ? 1 : 0);
  return 0;
}

int write_background(const std::string& path, const art::Screen& screen) {
  std::string bytes(std::begin(bsave_header_bytes), std::end(bsave_header_bytes));
  bytes.append(screen.begin(), screen.end());
  std::string error;
  if (!write_whole_file(path, bytes, error)) return fail(path + ": " + error, 1);
  std::printf("  wrote %s\n", path.c_str());
  return 0;
}

}  // namespace

int import_command(int argc, char** argv) {
  Arguments arguments;
  std::string error, bytes;
  if (!parse_arguments(argc, argv, import_options, 3, arguments, error)) return fail(error, 2);
  if (arguments.words.size() != 1) return fail("give one art file (korvel-deck --help)", 2);
  const std::string& path = arguments.words[0];
  if (!read_whole_file(path, bytes, error)) return fail(path + ": " + error, 1);
  art::ArtImage image = art::import_art(bytes, file_extension(path));
  if (!image.error.empty())
    return fail(path + ": not readable as " + art::format_name(image.format) + ": " + image.error, 1);
  tell_about(path, image);
  int first = first_row(arguments, image);
  if (first < 0) return 2;
  if (image.ice)
    std::printf("  iCE colours: attribute bit 7 is a bright background, not blinking\n");
  const std::string* output = option_value(arguments, "-o");
  int status = write_background(output ? *output : file_stem(path) + ".DEB",
                                art::screen_from_canvas(image.canvas, first));
  const std::string* det = option_value(arguments, "--det");
  if (status == 0 && det != nullptr) status = write_bright_flag(*det, image.ice);
  if (status == 0 && det == nullptr && image.ice)
    std::printf("  give --det NAME.DET to set field 6 of the slide's text to match\n");
  return status;
}

}  // namespace korvel::deck

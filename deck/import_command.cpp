// korvel-deck import ART|PICTURE [-o NAME.DEB] [--row N | --split] [--format F] [--fit HOW]
//                  [--ice] [--det NAME.DET]
#include <cstdio>
#include <iterator>
#include <string>

#include "art/import.h"
#include "deck/arguments.h"
#include "deck/art_commands.h"
#include "deck/file_io.h"
#include "deck/picture_background.h"
#include "deck/slide_check.h"
#include "deck/slide_files.h"
#include "deck/text_source.h"
#include "text/shown_safely.h"

namespace korvel::deck {
namespace {

// The second value says whether the option takes an argument; --ice and --split stand alone. One
// list serves both kinds of input, so the parser accepts options that do not fit the file, and
// import_command and import_picture refuse those once the content is known.
constexpr OptionRule import_options[] = {{"-o", true},      {"--row", true},  {"--det", true},
                                         {"--fit", true},   {"--ice", false}, {"--split", false},
                                         {"--format", true}};

constexpr const char* import_usage =
    "Usage: korvel-deck import ART [-o NAME.DEB] [--row N | --split] [--format F] [--det "
    "NAME.DET]\n"
    "       korvel-deck import PICTURE.png|.jpg [-o NAME.DEB] [--fit cover|contain|stretch] "
    "[--ice]\n"
    "                          [--det NAME.DET]\n"
    "Reads a picture drawn in an ANSI-art editor and writes it as an 80 x 25 background.\n"
    "Formats: .ANS (.ICE), .BIN, .XB, .ADF, .IDF, .PCB, and plain text (.TXT .ASC .NFO .DIZ) in\n"
    "UTF-8 or code page 437; the format is taken from the SAUCE record, then from the name's\n"
    "extension, then from the content (a text whose content holds ANSI escapes is read as\n"
    "ANSI). Cells the art leaves empty are blanks, grey on black.\n"
    "  --format F      read it as F whatever it says: ans, bin, xb, adf, idf, pcb or txt\n"
    "  -o NAME.DEB     the background written (default: the art's name with .DEB, in this folder)\n"
    "  --row N         the art's first row shown (default 1), for art taller than 25 rows\n"
    "  --split         one background for every 25 rows: NAME01.DEB, NAME02.DEB, ... (the last\n"
    "                  padded with the art's own blank)\n"
    "  --det NAME.DET  sets field 6 of that text file (it must exist) to what attribute bit 7\n"
    "                  means in the art: 1 for iCE colours (a bright background), 0 for blinking\n"
    "A photograph or drawing (PNG or JPEG, known by its content) becomes block and shade\n"
    "characters in the VGA colours, chosen to look like it from the audience's seats:\n"
    "  --fit HOW       cover (default: fills the screen, the middle kept), contain (the whole\n"
    "                  picture on black bars) or stretch\n"
    "  --ice           16 background colours (iCE colours; give --det to set field 6 to match)\n"
    "The SAUCE title, author, group and comments are shown, and the record is kept after the\n"
    "cells (the show does not read it) for korvel-deck export.\n"
    "Warnings: art wider than 80 columns (cut), 24-bit colours (the nearest of the 16 VGA\n"
    "colours), a font other than IBM VGA, what a slide cannot keep (an XBin palette or font),\n"
    "ANSI art in UTF-8, cursor moves past the last column, and full lines that leave empty rows.\n"
    "Exit status: 0 written, 1 a file cannot be read or written, 2 a usage error.\n";

int fail(const std::string& text, int status) { return command_error("import", text, status); }

// Facts go to stdout and warnings to stderr, so either can be redirected alone. Strings from the
// SAUCE record pass through as_shown and then shown_safely before they reach the terminal.
void tell_about(const std::string& path, const art::ArtImage& image) {
  std::printf("%s: %s, %d x %d cells\n", shown_safely(path).c_str(), art::format_name(image.format),
              image.canvas.width, image.canvas.height);
  // The reason is recognised by its wording. Rewording that phrase where chosen_by is filled in
  // would silently drop this hint.
  if (image.chosen_by.find("though its name") != std::string::npos)
    std::printf(
        "  read as ANSI: it holds ANSI escapes, though its name says text (--format txt "
        "reads it as text)\n");
  const art::Sauce& sauce = image.sauce;
  if (!sauce.title.empty())
    std::printf("  title: %s\n", shown_safely(as_shown(sauce.title)).c_str());
  if (!sauce.author.empty())
    std::printf("  author: %s\n", shown_safely(as_shown(sauce.author)).c_str());
  if (!sauce.group.empty())
    std::printf("  group: %s\n", shown_safely(as_shown(sauce.group)).c_str());
  for (const std::string& line : sauce.comments)
    std::printf("  comment: %s\n", shown_safely(as_shown(line)).c_str());
  // A prefix test, so a name with a suffix such as "IBM VGA 850" passes without a warning. An
  // empty name says nothing about the font and is passed over too.
  if (!sauce.font.empty() && !sauce.font.starts_with("IBM VGA"))
    std::fprintf(stderr, "warning: it was drawn for the font '%s': the slide shows the VGA font\n",
                 shown_safely(as_shown(sauce.font)).c_str());
  for (const std::string& warning : image.warnings)
    std::fprintf(stderr, "warning: %s\n", warning.c_str());
  if (image.canvas.width > screen_columns)
    std::fprintf(stderr, "warning: it is %d columns wide: the columns after 80 are cut\n",
                 image.canvas.width);
}

// The first row shown, 0-based; -1 after telling what is wrong.
int first_row(const Arguments& arguments, const art::ArtImage& image) {
  const std::string* row = option_value(arguments, "--row");
  int height = image.canvas.height;
  int first = 1;
  if (row != nullptr) {
    // Digits alone, and at most six of them, so std::stoi can neither throw nor overflow; the
    // leading "0" makes an empty value read as 0. Anything else becomes 0, which the range test
    // below refuses: "12" gives 12, while "-3" and "1234567" give 0.
    first = row->find_first_not_of("0123456789") == std::string::npos && row->size() <= 6
                ? std::stoi("0" + *row)
                : 0;
    // The max keeps row 1 valid for art with no rows, so an empty canvas still imports. The comma
    // expression prints the message and then returns -1, as the result is a row and not an exit
    // status.
    if (first < 1 || first > std::max(height, 1))
      return fail("--row " + shown_safely(*row) + ": give a row from 1 to " +
                      std::to_string(std::max(height, 1)),
                  2),
             -1;
  }
  // The last row is held to the art's height. For 60 rows, --row 21 reports rows 21 to 45, and
  // --row 50 reports rows 50 to 60.
  if (height > screen_rows)
    std::printf(
        "  it is %d rows tall: rows %d to %d are taken (--row N picks the first; --split makes a "
        "background of every 25 rows)\n",
        height, first, std::min(first + screen_rows - 1, height));
  // Rows are counted from 1 for the user and from 0 for screen_from_canvas.
  return first - 1;
}

// Attribute bit 7 means what the art says in the slide's text file.
int write_bright_flag(const std::string& path, bool ice) {
  std::string bytes, error;
  SlideHeader header;
  // Two reads with different aims: the first proves that the header parses, the second fetches the
  // raw bytes, which are edited in memory and written back whole.
  if (!read_text_header(path, header) || !read_whole_file(path, bytes, error))
    return fail(shown_safely(path) +
                    ": the show cannot read it as a text file (make it with korvel-deck text)",
                1);
  // The file is not written unless the field could be set, so a header without field 6 leaves it
  // as it was.
  if (!set_header_field(bytes, 6, ice ? 1 : 0))
    return fail(shown_safely(path) + ": its header has no field 6", 1);
  // No inputs are listed here, unlike in write_background: this file is meant to replace itself,
  // and naming it as an input would have the write refused.
  if (!write_whole_file(path, bytes, error)) return fail(shown_safely(path) + ": " + error, 1);
  std::printf("  %s: field 6 (bright background) set to %d\n", shown_safely(path).c_str(),
              ice ? 1 : 0);
  return 0;
}

// The art's own path goes along as an input, so an output name that leads back to the art is
// refused instead of destroying it. `what` is just a tail for the printed message, such as the
// rows a part covers.
int write_background(const std::string& path, const Screen& screen, const art::Sauce& sauce,
                     const std::string& art_path, const std::string& what = "") {
  std::string error;
  if (!write_whole_file(path, background_file(screen, sauce), error, {art_path}))
    return fail(shown_safely(path) + ": " + error, 1);
  std::printf("  wrote %s%s\n", shown_safely(path).c_str(), what.c_str());
  return 0;
}

// "dir/TALL.DEB", 2 of 3 -> "dir/TALL02.DEB".
std::string part_name(const std::string& base, int part, int parts) {
  const std::size_t slash = base.find_last_of('/');
  const std::size_t dot = base.find_last_of('.');
  // A dot counts as the start of an extension if it comes after the last slash. "my.art/TALL"
  // therefore has none, and its second part is "my.art/TALL02.DEB" instead of a name cut inside
  // the folder.
  const bool has_extension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = has_extension ? base.substr(0, dot) : base;
  const std::string extension = has_extension ? base.substr(dot) : ".DEB";
  // At least two digits, and more when the number of parts needs them, so the names sort in order:
  // part 2 is "02" of 3 but "002" of 120. As part never exceeds parts, the subtraction below
  // cannot go under zero.
  const int digits = std::max(2, static_cast<int>(std::to_string(parts).size()));
  std::string number = std::to_string(part);
  number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
  return stem + number + extension;
}

// One background for every 25 rows of the art.
int write_parts(const std::string& base, const art::ArtImage& image, const std::string& path) {
  // Art without rows counts as one row, so it still gives one background.
  const int height = std::max(image.canvas.height, 1);
  // Rounded up to whole screens. 60 rows give (60 + 24) / 25 = 3 parts, and the padding is 3 * 25
  // - 60 = 15 rows.
  const int parts = (height + screen_rows - 1) / screen_rows;
  const art::Cell blank = art::own_blank(image.canvas);
  const int padding = parts * screen_rows - height;
  std::printf("  it is %d rows tall: %d background%s of 25 rows", height, parts,
              parts == 1 ? "" : "s");
  if (padding > 0)
    std::printf(", the last padded with %d blank row%s (character %02X, attribute %02X)", padding,
                padding == 1 ? "" : "s", blank.character, blank.attribute);
  std::printf("\n");
  for (int part = 1; part <= parts; ++part) {
    // Counted from 0, while the message counts from 1: part 2 of a 60-row picture starts at 25 and
    // is reported as rows 26 to 50.
    const int first = (part - 1) * screen_rows;
    const std::string name = part_name(base, part, parts);
    const int status = write_background(name, art::screen_from_canvas(image.canvas, first, blank),
                                        image.sauce, path,
                                        ": rows " + std::to_string(first + 1) + " to " +
                                            std::to_string(std::min(first + screen_rows, height)));
    // The first failure ends the loop, and parts already written stay on disk.
    if (status != 0) return status;
  }
  // Printed as advice because --split cannot be combined with --det: each part has a text file of
  // its own to set.
  if (image.ice)
    std::printf("  give each part's text field 6 = 1 to match (korvel-deck text --bright)\n");
  return 0;
}

const char* closeness_hint = "after a blur of 4 pixels, the view from a few metres";

// A PNG or JPEG: its cells, what became of it, and field 6 when asked.
int import_picture(const Arguments& arguments, const std::string& path, const std::string& bytes) {
  // Options for ANSI art are refused, not ignored, so that nobody takes a row or a format to have
  // been applied to the picture.
  for (const char* option : {"--row", "--split", "--format"})
    if (option_value(arguments, option) != nullptr)
      return fail(
          std::string(option) + " is for ANSI art: a picture is fitted to the screen (--fit)", 2);
  art::PictureOptions options;
  const std::string* fit = option_value(arguments, "--fit");
  // Without --fit the default in PictureOptions stands. A name that is not known stops the command
  // before the picture is converted.
  if (fit != nullptr && !art::fit_from_name(fit->c_str(), options.fit))
    return fail("--fit " + shown_safely(as_shown(*fit)) + ": give cover, contain or stretch", 2);
  options.ice = option_value(arguments, "--ice") != nullptr;
  PictureBackground picture;
  std::string error;
  if (!picture_background(bytes, path, options, picture, error)) return fail(error, 1);
  std::printf("%s: %s picture, %d x %d pixels%s%s, fitted to 640 x 400 (%s)\n",
              shown_safely(path).c_str(), images::picture_format_name(picture.format),
              picture.width, picture.height, picture.grey ? ", grey" : "",
              picture.had_alpha ? ", its transparent parts on black" : "",
              art::fit_name(options.fit));
  std::printf("  closeness: %.1f dB PSNR %s; %.1f dB pixel by pixel\n", picture.cells.blurred_psnr,
              closeness_hint, picture.cells.plain_psnr);
  if (options.ice)
    std::printf("  iCE colours: attribute bit 7 is a bright background, not blinking\n");
  const std::string* output = option_value(arguments, "-o");
  // The default name drops the picture's folder: "art/CAT.png" gives CAT.DEB in the current
  // folder. A picture brings no SAUCE record, so an empty one is passed.
  int status = write_background(output ? *output : file_stem(path) + ".DEB", picture.cells.screen,
                                art::Sauce{}, path);
  const std::string* det = option_value(arguments, "--det");
  // The text file is changed after the background has been written, so a failed background leaves
  // its flag alone. If this second step fails, the new background stays and the exit status is 1.
  if (status == 0 && det != nullptr) status = write_bright_flag(*det, options.ice);
  if (status == 0 && det == nullptr && options.ice)
    std::printf("  give --det NAME.DET to set field 6 of the slide's text to match\n");
  return status;
}

}  // namespace

// Checks come first and writing last: the command line, the file, the kind of input, then which
// options go together. A usage error found on the way returns 2 with nothing written.
int import_command(int argc, char** argv) {
  Arguments arguments;
  std::string error, bytes;
  if (int status = 0;
      !read_command_line("import", argc, argv, import_options, import_usage, arguments, status))
    return status;
  if (arguments.words.size() != 1) return fail("give one art file (korvel-deck --help)", 2);
  const std::string& path = arguments.words[0];
  if (!read_whole_file(path, bytes, error)) return fail(shown_safely(path) + ": " + error, 1);
  // The content decides, not the name. This comes before the option checks because --fit and --ice
  // are valid for pictures alone, and --row, --split and --format for art alone.
  if (is_picture(bytes)) return import_picture(arguments, path, bytes);
  if (option_value(arguments, "--fit") != nullptr || option_value(arguments, "--ice") != nullptr)
    return fail(
        shown_safely(path) + ": --fit and --ice are for PNG and JPEG pictures, and this is neither",
        2);
  // `unknown` leaves the choice of format to import_art. The same value is what format_from_name
  // gives for a name it does not know, so it is tested as soon as --format has been looked up.
  art::Format forced = art::Format::unknown;
  if (const std::string* format = option_value(arguments, "--format")) {
    forced = art::format_from_name(*format);
    if (forced == art::Format::unknown)
      return fail("--format " + shown_safely(as_shown(*format)) +
                      ": give ans, bin, xb, adf, idf, pcb or txt",
                  2);
  }
  // The clashes with --split are settled before the art is decoded, so they are reported even for
  // art that would not import.
  const bool split = option_value(arguments, "--split") != nullptr;
  if (split && option_value(arguments, "--row") != nullptr)
    return fail("--split takes every row: give it or --row, not both", 2);
  if (split && option_value(arguments, "--det") != nullptr)
    return fail(
        "--split writes several backgrounds: set each text's field 6 with korvel-deck "
        "text --bright instead of --det",
        2);
  art::ArtImage image = art::import_art(bytes, file_extension(path), forced);
  // An error text is the sign of failure. The format is named with it, so the user can see how the
  // file was read and try --format.
  if (!image.error.empty())
    return fail(shown_safely(path) + ": not readable as " + art::format_name(image.format) + ": " +
                    image.error,
                1);
  tell_about(path, image);
  if (split) {
    if (image.ice)
      std::printf("  iCE colours: attribute bit 7 is a bright background, not blinking\n");
    const std::string* output = option_value(arguments, "-o");
    return write_parts(output ? *output : file_stem(path) + ".DEB", image, path);
  }
  int first = first_row(arguments, image);
  // first_row has already printed what is wrong; what is left is the exit status of a usage error.
  if (first < 0) return 2;
  if (image.ice)
    std::printf("  iCE colours: attribute bit 7 is a bright background, not blinking\n");
  const std::string* output = option_value(arguments, "-o");
  int status = write_background(output ? *output : file_stem(path) + ".DEB",
                                art::screen_from_canvas(image.canvas, first), image.sauce, path);
  const std::string* det = option_value(arguments, "--det");
  // Written for blinking art as well: field 6 goes to 0 then, which clears a 1 left from an
  // earlier import.
  if (status == 0 && det != nullptr) status = write_bright_flag(*det, image.ice);
  if (status == 0 && det == nullptr && image.ice)
    std::printf("  give --det NAME.DET to set field 6 of the slide's text to match\n");
  return status;
}

}  // namespace korvel::deck

// korvel-deck text SOURCE OUT.DET [--window TOP,LEFT,LINES,WIDTH] [--colour ATTR] [--bright]
#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>

#include "deck/arguments.h"
#include "deck/art_commands.h"
#include "deck/file_io.h"
#include "deck/slide_check.h"
#include "deck/slide_files.h"
#include "deck/text_source.h"
#include "text/shown_safely.h"

namespace korvel::deck {
namespace {

// True marks an option that is followed by a value; --bright stands alone and is only tested for
// presence.
constexpr OptionRule text_options[] = {{"--window", true}, {"--colour", true}, {"--bright", false}};

constexpr const char* text_usage =
    "Usage: korvel-deck text SOURCE OUT.DET [--window TOP,LEFT,LINES,WIDTH] [--colour ATTR] "
    "[--bright]\n"
    "Compiles a readable source in UTF-8 into a slide's text file in code page 437: the header\n"
    "line first (unless --window gives it), then the text, each line ended by CR LF. In the\n"
    "source, \\e is the escape byte that starts a colour sequence (\\e[1;33m), \\xHH the byte\n"
    "HH, \\\\ a backslash, \\c{yellow} or \\c{white on blue} a colour by name, \\c{reset} \\e[0m;\n"
    "a line starting with // is a note and is left out.\n"
    "  --window TOP,LEFT,LINES,WIDTH  writes the header line: the window's first row and column\n"
    "                                 (from 1), its rows and columns; the source is all text\n"
    "  --colour ATTR                  field 5, the text's colour: 0-255 or a name ('yellow on\n"
    "                                 blue'; black blue green cyan red magenta brown grey\n"
    "                                 darkgrey lightblue lightgreen lightcyan lightred\n"
    "                                 lightmagenta yellow white)\n"
    "  --bright                       field 6 = 1: attribute bit 7 is a bright background\n"
    "A character without a code page 437 form is an error naming its line and column. The file\n"
    "written is checked as korvel-deck check checks it, and its warnings are shown.\n"
    "Exit status: 0 written, 1 the source has errors or a file cannot be read or written, 2 a\n"
    "usage error.\n";

int fail(const std::string& text, int status) { return command_error("text", text, status); }

// "TOP,LEFT,LINES,WIDTH" as the header's first four fields (lines, width,
// top, left); empty when it is not four numbers.
std::string window_fields(const std::string& window) {
  int values[4];
  char comma[3], rest;
  // Extraction skips blanks, so "3, 5, 10, 40" is read like "3,5,10,40".
  std::istringstream in(window);
  in >> values[0] >> comma[0] >> values[1] >> comma[1] >> values[2] >> comma[2] >> values[3];
  // The stream is tested first: after a failed read the later numbers and commas were never set.
  // The last read must fail, since any further non-blank character means the value holds more than
  // four numbers.
  if (!in || comma[0] != ',' || comma[1] != ',' || comma[2] != ',' || (in >> rest)) return "";
  for (int value : values) {
    // Both ends are allowed: 0 and 4000 pass, -1 and 4001 are refused.
    if (value < 0 || value > 4000) return "";
  }
  // The option names the corner first, the header the size first: "3,5,10,40" becomes "10,40,3,5".
  return std::to_string(values[2]) + "," + std::to_string(values[3]) + "," +
         std::to_string(values[0]) + "," + std::to_string(values[1]);
}

// The header line the options give, or "" when the source brings its own.
bool header_line(const Arguments& arguments, std::string& line, std::string& error) {
  const std::string* window = option_value(arguments, "--window");
  // Line stays empty here, and text_command later takes an empty header to mean that the source's
  // own first line is the header.
  if (window == nullptr) return true;
  std::string fields = window_fields(*window);
  if (fields.empty()) {
    error = "--window " + shown_safely(*window) + ": give TOP,LEFT,LINES,WIDTH as numbers";
    return false;
  }
  // Fields 5 to 7 get defaults that apply_options may overwrite later. The line feed makes this a
  // source line of its own, ahead of the source's first.
  line = fields + ",7,0,0\n";
  return true;
}

// Edits the built bytes rather than the source, so --colour and --bright work the same on a header
// from --window and on one the source brought. The result of set_header_field is not looked at;
// text_command tries to load the header right after.
bool apply_options(const Arguments& arguments, std::string& bytes, std::string& error) {
  if (const std::string* colour = option_value(arguments, "--colour")) {
    // A name gives background * 16 + foreground, so 'white on blue' is 1 * 16 + 15 = 31.
    int attribute = parse_colour(*colour);
    if (attribute < 0) {
      error = "--colour " + shown_safely(*colour) +
              ": give 0-255 or a colour name such as 'white on blue'";
      return false;
    }
    set_header_field(bytes, 5, attribute);
  }
  if (option_value(arguments, "--bright") != nullptr) set_header_field(bytes, 6, 1);
  return true;
}

// What korvel-deck check would say of the file written.
int report_check(const std::string& out, const std::string& bytes) {
  // Works on the bytes in memory after the file is written. An error among the findings changes
  // the exit status to 1 but leaves the file in place.
  bool errors = false;
  for (const Finding& finding : check_text_bytes(out, bytes)) {
    std::fprintf(stderr, "%s\n", format_finding(finding).c_str());
    errors = errors || finding.severity == Severity::error;
  }
  return errors ? 1 : 0;
}

}  // namespace

int text_command(int argc, char** argv) {
  Arguments arguments;
  std::string error, source, header, bytes;
  if (int status = 0;
      !read_command_line("text", argc, argv, text_options, text_usage, arguments, status))
    return status;
  if (arguments.words.size() != 2) return fail("give SOURCE and OUT.DET (korvel-deck --help)", 2);
  const std::string& in = arguments.words[0];
  const std::string& out = arguments.words[1];
  // Done before any file is read, so a malformed --window ends with status 2 even when SOURCE
  // cannot be opened.
  if (!header_line(arguments, header, error)) return fail(error, 2);
  if (!read_whole_file(in, source, error)) return fail(shown_safely(in) + ": " + error, 1);
  if (!build_text_file(header + source, bytes, error)) {
    if (!header.empty() && error.starts_with("line ")) {
      // The header line the options gave is not the source's: count from the source.
      int line = std::stoi(error.substr(5));
      error = "line " + std::to_string(line - 1) + error.substr(error.find(':'));
    }
    return fail(shown_safely(in) + ": " + error, 1);
  }
  SlideHeader parsed;
  // A bad colour is found only after the source has been built, so a source with errors ends with
  // status 1 first.
  if (!apply_options(arguments, bytes, error)) return fail(error, 2);
  // Comes before the write, so a file whose header does not load never replaces OUT.DET. It also
  // fills the window values printed below.
  if (!text_bytes_load(bytes, parsed))
    return fail(
        shown_safely(in) + ": its first line is not a header of seven comma-separated numbers", 1);
  if (!write_whole_file(out, bytes, error, {in})) return fail(shown_safely(out) + ": " + error, 1);
  std::printf("wrote %s: window of %d lines x %d columns at row %d, column %d\n",
              shown_safely(out).c_str(), parsed.page_lines, parsed.line_width, parsed.top_row,
              parsed.left_column);
  return report_check(out, bytes);
}

}  // namespace korvel::deck

// A markdown deck as slide files: NN<NAME>.DEB, .DET and .NOTES, numbered
// from 01 in the deck's order, read by the show through its own loaders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "markdown/deck_source.h"
#include "markdown/render_markdown.h"
#include "markdown/themes.h"
#include "markdown/transliterate.h"

namespace korvel::markdown {

// Changes whenever the same source would give other files: the cache of
// converted decks is keyed by it.
inline constexpr const char* converter_version = "1";

struct ConvertOptions {
  const Theme* theme = nullptr;  // the deck's; null: the default
  LayoutOptions layout;
  std::string source_folder = ".";  // where the deck's background files are found
};

struct OutputFile {
  std::string name;  // "01INTRO.DEB"
  std::string bytes;
};

// A picture (PNG, JPEG) that is to become a slide's background: the
// converter leaves the theme's background in place and the caller, who can
// read pictures, puts the picture's cells there.
struct PictureRequest {
  std::size_t background = 0;  // the index of the slide's .DEB among the files
  std::size_t text = 0;        // and of its .DET, whose field 6 follows the picture
  std::string path;            // to read
  std::string name;            // as the deck wrote it
  int line = 0;
};

struct Conversion {
  std::vector<OutputFile> files;
  std::vector<Warning> warnings;  // what was left out or changed, by line
  std::vector<Warning> errors;    // what keeps the deck from being written
  std::vector<PictureRequest> pictures;
  // Every other file the slides were made from (fonts tried, art and pictures
  // named), so that a copy of the slides can tell when it is out of date.
  std::vector<std::string> inputs;
  int slides = 0;
  BreakStyle style = BreakStyle::single;
};

// False when the source has errors (conversion.errors says which); the
// files are then not to be written.
bool convert_markdown(std::string_view source, const ConvertOptions& options,
                      Conversion& conversion);

// "line 12: warning: ..." as the tools print it, after the file's name.
std::string format_warning(const std::string& file, const Warning& warning, bool error);

}  // namespace korvel::markdown

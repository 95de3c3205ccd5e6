// What a reader makes of an ANSI-art file: the cells, how bit 7 of their
// attributes is meant, and what the author should hear about.
#pragma once

#include <string>
#include <vector>

#include "art/canvas.h"
#include "art/sauce.h"

namespace korvel::art {

enum class Format { ans, bin, xbin, adf, idf, pcboard, text, unknown };

struct ArtImage {
  Format format = Format::unknown;
  Canvas canvas;
  bool ice = false;  // attribute bit 7 is a bright background, not blinking
  Sauce sauce;
  std::vector<std::string> warnings;  // what was changed or left out, once each
  std::string chosen_by;              // why this format: "its SAUCE record", ...
  int wrapped_line_ends = 0;          // line ends right after a full row (each an empty row)
  int past_the_edge = 0;              // cursor moves past the last column (without SAUCE)
  int past_the_edge_column = 0;       // the first such move's column, from 1
  std::string error;                  // set when the file cannot be read at all
};

// Adds a warning once, however often the reader meets its cause.
void warn(ArtImage& image, const std::string& text);

}  // namespace korvel::art

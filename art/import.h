// Reading any of the art formats: the format is taken from the SAUCE record,
// then from the file name's extension, then from the content.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "art/image.h"
#include "screen/screen.h"

namespace korvel::art {

// The format the record, the extension (".ans", any case) or the content names.
Format detect_format(const Sauce& sauce, std::string_view extension, std::string_view body);

// The picture in a file's bytes. image.error is set when it cannot be read.
ArtImage import_art(std::string_view bytes, std::string_view extension);

// The format's usual name, for messages.
const char* format_name(Format format);

// 25 rows of the canvas from first_row (0-based) on, cut at 80 columns;
// cells the art does not reach are blank.
Screen screen_from_canvas(const Canvas& canvas, int first_row);
// An 80 x 25 canvas of the screen's cells.
Canvas canvas_from_screen(const Screen& screen);

}  // namespace korvel::art

// Reading any of the art formats: the format is the one the caller names, or
// the one the SAUCE record, then the file name's extension, then the content
// says; a text file (.TXT, .NFO, ...) whose content holds ANSI escapes is
// read as ANSI.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "art/image.h"
#include "screen/screen.h"

namespace korvel::art {

// The format the record, the extension (".ans", any case) or the content
// names, and why, in words for a message ("its name").
Format detect_format(const Sauce& sauce, std::string_view extension, std::string_view body,
                     std::string* chosen_by = nullptr);

// The picture in a file's bytes, in the `forced` format unless that is
// unknown. image.error is set when it cannot be read.
ArtImage import_art(std::string_view bytes, std::string_view extension,
                    Format forced = Format::unknown);

// The format's usual name, for messages.
const char* format_name(Format format);

// The format an extension-like name gives ("ans", "XB", "nfo", ".txt"), or
// unknown.
Format format_from_name(std::string_view name);

// How many well-formed ANSI escapes (ESC [, parameters, one of the finals
// art uses) the bytes hold.
int ansi_escape_count(std::string_view body);

// 25 rows of the canvas from first_row (0-based) on, cut at 80 columns;
// cells the art does not reach are `pad` (a blank, grey on black, unless
// told).
Screen screen_from_canvas(const Canvas& canvas, int first_row, Cell pad = Cell{});

// The art's own blank: the commonest of its cells that draw no glyph
// (characters 00, 20 and FF), or the blank grey on black when it has none.
Cell own_blank(const Canvas& canvas);
// An 80 x 25 canvas of the screen's cells.
Canvas canvas_from_screen(const Screen& screen);

}  // namespace korvel::art

// Text file sources: readable UTF-8 lines with a visible notation for the
// bytes a .DET file holds that an editor would not show.
//
//   \e          the escape byte (0x1B) that starts a colour sequence
//   \xHH        the byte with hexadecimal code HH (code page 437 glyphs)
//   \\          one backslash
//   \c{NAME}    a colour by name: the slide's own colour with NAME as the
//               foreground; \c{NAME on NAME} sets both; \c{reset} is \e[0m
//
// Any other character is written as its code page 437 byte. A source line
// that begins with "//" is a note to the author and is left out. Every other
// line, the header line first, becomes one line of the text file, ended by
// CR LF, and the file ends with a Ctrl-Z as DOS text files did.
#pragma once

#include <string>
#include <string_view>

namespace korvel::deck {

// False with a reason naming the column when the line holds an unknown or
// cut-off notation or a character the text file cannot hold.
bool expand_notation(std::string_view source, std::string& out, std::string& error);

// The bytes of a .DET file from its source. False with "line N: ..." when a
// line cannot be expanded.
bool build_text_file(std::string_view source, std::string& out, std::string& error);

// The PC attribute of "NAME" or "NAME on NAME" (the 16 colour names: black,
// blue, green, cyan, red, magenta, brown, grey, darkgrey, lightblue,
// lightgreen, lightcyan, lightred, lightmagenta, yellow, white), or of a
// number 0-255; -1 when it is neither.
int parse_colour(std::string_view text);

// Replaces field `field` (1 to 7) of a .DET file's header with the value;
// false when the header does not hold seven numbers.
bool set_header_field(std::string& text_file, int field, int value);

}  // namespace korvel::deck

// Text file sources: readable lines with a visible notation for the bytes a
// .DET file holds that an editor would not show.
//
//   \e     the escape byte (0x1B) that starts a colour sequence
//   \xHH   the byte with hexadecimal code HH (code page 437 glyphs)
//   \\     one backslash
//
// A source line that begins with "//" is a note to the author and is left
// out. Every other line, the header line first, becomes one line of the
// text file, ended by CR LF, and the file ends with a Ctrl-Z as DOS text
// files did.
#pragma once

#include <string>
#include <string_view>

namespace korvel::deck {

// False with a reason when the line holds an unknown or cut-off notation.
bool expand_notation(std::string_view source, std::string& out, std::string& error);

// The bytes of a .DET file from its source. False with "line N: ..." when a
// line cannot be expanded.
bool build_text_file(std::string_view source, std::string& out, std::string& error);

}  // namespace korvel::deck

// How the terminal is drawn on: in how many colours, and in which glyphs.
// Chosen on the command line, used by the terminal host and its presenter.
#pragma once

namespace korvel {

enum class ColorDepth { automatic, truecolor, palette256, basic16 };

// How glyphs reach the terminal: UTF-8, or bytes below 0x80 only (line
// drawing through the terminal's alternate character set). automatic
// follows the locale's codeset.
enum class Charset { automatic, utf8, ascii };

}  // namespace korvel

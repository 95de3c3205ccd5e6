// Speaker notes: NAME.NOTES beside a slide's files, UTF-8 text made safe for
// a terminal and wrapped to its width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// The notes file of the slide whose background is at background_path, found
// whatever the case of its name; empty when there is none.
std::string notes_path_for(const std::string& background_path);

// The notes of that slide as safe text ("" when there are none). Reads at
// most notes_limit bytes.
inline constexpr std::size_t notes_limit = 64 * 1024;
std::u32string read_notes(const std::string& background_path);

// Bytes as characters that are safe to write: every control character but
// the line end, DEL, the C1 controls, the bidirectional overrides, the
// surrogates and every ill-formed UTF-8 sequence become U+FFFD; a tab is a
// blank and carriage returns go.
std::u32string safe_text(std::string_view bytes);

// Lines of at most `width` terminal cells, broken at blanks where a word
// fits, and cut inside a word that is wider than the line.
std::vector<std::u32string> wrap_text(const std::u32string& text, int width);

// Cells a safe character takes (0, 1 or 2).
int cell_width(char32_t c);
// A safe text cut to at most `width` cells.
std::u32string cut_to_width(const std::u32string& text, int width);
std::string to_utf8(const std::u32string& text);

}  // namespace korvel

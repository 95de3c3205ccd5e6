// Text split into its lines.
#pragma once

#include <string_view>
#include <vector>

namespace korvel {

// The lines of text, each without its LF or CR LF (a CR that ends the text
// goes too); a last line ended by a line end is followed by no empty one.
std::vector<std::string_view> split_lines(std::string_view text);

}  // namespace korvel

// A row that stands over the bottom of the slide while something is wrong
// with it (a file of the slide that no longer loads, under --watch): the
// slide as it last loaded stays beneath.
#pragma once

#include <string>

namespace korvel {

// The row for a file and the reason it does not load: " PATH: REASON" in
// printable ASCII, blank-padded or cut to the screen's width.
std::string standing_notice_row(const std::string& path, const std::string& reason);

// Draws viewer_state.standing_notice over row 25 when there is one.
void draw_standing_notice();

}  // namespace korvel

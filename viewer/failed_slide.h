// A slide that could not be loaded, when the show goes on without it: a
// notice on a black screen names the file and the reason, and the keys that
// move between slides move on from it.
#pragma once

#include <string>

#include "platform/pc.h"

namespace korvel {

// The notice's one row: " PATH: REASON " cut to the screen's width, as
// printable ASCII (any other byte of the path becomes ?).
std::string failed_slide_notice(const std::string& path, const std::string& reason);

// Shows the notice on row 13 and waits: keys::escape for Esc (or a stop
// request), keys::f5 for F5 and PgUp, keys::f6 for F6 and PgDn (and the
// mouse's buttons as they stand for those), keys::go_to for the console's
// request, keys::files_changed when a followed file changed. Every other
// input is dropped.
KeyCode stand_failed_slide(const std::string& path, const std::string& reason);

}  // namespace korvel

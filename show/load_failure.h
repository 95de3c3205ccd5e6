// Why the show stopped at a slide that could not be loaded: the show itself
// ends quietly, and the program says it once, after the banner.
#pragma once

#include <string>

namespace korvel {

struct LoadFailure {
  std::string path;    // the file that could not be loaded; empty: none failed
  std::string reason;  // what was wrong with it
};

// Kept for the end of the run; the last one noted wins.
void note_load_failure(const std::string& path, const std::string& reason);
void forget_load_failure();
const LoadFailure& last_load_failure();

// "PROGRAM: PATH: REASON" and a line end, or "" when no slide failed.
std::string load_failure_message(const char* program_name);

}  // namespace korvel

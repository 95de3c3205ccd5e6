// The background files of the show, collected once at start-up.
#pragma once

#include <string>

namespace korvel {

inline constexpr int show_list_capacity = 60;

struct ShowList {
  // Paths as they reach the file system: the pattern's directory as typed
  // (with `\` turned into `/`), then the matched name.
  std::string entries[show_list_capacity];
  int count = 0;
};

}  // namespace korvel

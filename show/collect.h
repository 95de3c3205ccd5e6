// Turning file patterns into background paths, and a background path into
// the path of its text file.
#pragma once

#include <string>
#include <vector>

#include "show/show_list.h"

namespace korvel {

// The longest path the host's file calls take, without its terminator.
inline constexpr std::size_t max_path_length = 4095;

struct PathParts {
  std::string drive;      // "X:" or empty
  std::string directory;  // through the last `\` or `/`, separators kept
  std::string base;       // between the directory and the extension
  std::string extension;  // from the last dot of the name, dot included
};

// Leading blanks are skipped; any part may be empty.
PathParts split_path(const std::string& path);

// The pattern searched for: drive + directory + base + ".DEB", with every
// `\` turned into `/`.
std::string search_pattern_for(const std::string& pattern);

enum class CollectResult { ok, too_long };

// Appends the regular files matching the pattern, in name order, until the
// list is full. too_long: the pattern or a match does not fit in a host path
// (nothing of it is added past that point).
CollectResult collect_pattern(const std::string& pattern, ShowList& list);

// The same without the list's bound: every match, for tools that tell what
// the show leaves out.
CollectResult collect_every_match(const std::string& pattern, std::vector<std::string>& matches);

// The text file of a slide: the background path with ".DET" for its
// extension; when no such file exists, a name that differs only in case.
std::string text_path_for(const std::string& background_path);

}  // namespace korvel

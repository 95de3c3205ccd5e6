// A path split at its last slash: the folder (with its slash) and the name.
#pragma once

#include <string>

namespace korvel {

// "dir/sub/NAME.DEB" -> "NAME.DEB"; a path without a slash is all name.
inline std::string name_in_path(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "dir/sub/NAME.DEB" -> "dir/sub/"; "" for a path without a slash.
inline std::string folder_in_path(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace korvel

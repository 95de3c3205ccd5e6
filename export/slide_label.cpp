/*
 * Builds a label fit for a file name from a slide's index and its background path.
 */
#include "export/slide_label.h"

namespace korvel {

std::string slide_label(const ShowPosition& position) {
  const std::string& path = position.background_path;
  // Without a separator npos + 1 wraps to 0, which keeps the whole path.
  std::string name = path.substr(path.find_last_of("/\\") + 1);
  name = name.substr(0, name.find_last_of('.'));
  for (char& c : name) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       c == '-' || c == '_' || c == '.';
    if (!plain) c = '_';
  }
  const int number = position.slide_index + 1;
  return (number < 10 ? "0" : "") + std::to_string(number) + "-" + name;
}

}  // namespace korvel

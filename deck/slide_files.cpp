/*
 * Reduces the slide loaders' detailed results to true or false and hands out just the screen or
 * the header. When a text is refused, `header` keeps the value the caller gave it.
 */
#include "deck/slide_files.h"

#include "slides/background.h"

namespace korvel::deck {

// Read as values: the tool never touches the running show's slide records.
bool read_background(const std::string& path, Screen& screen) {
  // The qualifier picks the loader of the outer namespace, not this function of the same name.
  return korvel::read_background(path.c_str(), screen).result == BackgroundResult::ok;
}

bool read_text_header(const std::string& path, SlideHeader& header) {
  SlideTextFile text;
  if (read_text_file(path.c_str(), text).result != TextResult::ok) return false;
  header = text.header;
  return true;
}

bool text_bytes_load(const std::string& bytes, SlideHeader& header) {
  SlideTextFile text;
  if (!parse_text_file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), text))
    return false;
  header = text.header;
  return true;
}

}  // namespace korvel::deck

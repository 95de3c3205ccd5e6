#include "deck/slide_files.h"

#include <algorithm>

#include "slides/background.h"

namespace korvel::deck {

bool read_background(const std::string& path, art::Screen& screen) {
  static BackgroundImage image;
  if (load_background(path.c_str(), image) != 1) return false;
  std::copy(std::begin(image.bytes), std::end(image.bytes), screen.begin());
  return true;
}

bool read_text_header(const std::string& path, SlideHeader& header) {
  bool loaded = load_slide_text(path.c_str()) == 1;
  if (loaded) header = slide_text.header;
  release_slide_text();
  return loaded;
}

bool text_bytes_load(const std::string& bytes, SlideHeader& header) {
  bool loaded =
      parse_slide_text(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) == 1;
  if (loaded) header = slide_text.header;
  release_slide_text();
  return loaded;
}

}  // namespace korvel::deck

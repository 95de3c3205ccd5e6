/*
 * Turns a background file into screen cells along one path: load_background reduces the result of
 * read_background to 1 or 0, and read_background hands the bytes it read to parse_background,
 * which copies the cells from behind the header.
 */
#include "slides/background.h"

#include <cstring>
#include <vector>

namespace korvel {

BackgroundImage background_image;

int parse_background(const std::uint8_t* bytes, std::size_t size, BackgroundImage& image) {
  if (size < background_file_size) return 0;
  std::memcpy(image.cells.data(), bytes + background_header_size, sizeof image.cells);
  return 1;
}

BackgroundLoad read_background(const char* path, BackgroundImage& image) {
  std::vector<std::uint8_t> bytes;
  BackgroundLoad load;
  load.file = read_file(path, background_file_size, -1, bytes);
  load.size = bytes.size();
  // The result still holds its default, file_error, so load.file gives the cause.
  if (load.file != FileStatus::ok) return load;
  load.result = parse_background(bytes.data(), bytes.size(), image) ? BackgroundResult::ok
                                                                    : BackgroundResult::too_short;
  return load;
}

int load_background(const char* path, BackgroundImage& image) {
  return read_background(path, image).result == BackgroundResult::ok;
}

}  // namespace korvel

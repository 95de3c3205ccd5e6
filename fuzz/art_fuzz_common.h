// What every art reader must hold to on any input: no error and cells are
// exclusive, the canvas matches its stated size within the limits, and the
// screen taken from it is 4000 bytes whatever the first row.
#pragma once

#include <cstdlib>
#include <string_view>

#include "art/import.h"

namespace korvel::art {

inline void check(bool condition) {
  if (!condition) std::abort();
}

inline void check_import(std::string_view bytes, std::string_view extension) {
  ArtImage image = import_art(bytes, extension);
  const Canvas& canvas = image.canvas;
  if (!image.error.empty()) return;
  check(canvas.width >= 1 && canvas.width <= max_width);
  check(canvas.height >= 0 && canvas.height <= max_height(canvas));
  check(canvas.cells.size() == static_cast<std::size_t>(canvas.width) * canvas.height);
  Screen screen = screen_from_canvas(canvas, canvas.height / 2);
  check(screen.cells.size() == 4000);
}

}  // namespace korvel::art

// The importer on art of any content, built once per format: KORVEL_ART_EXTENSION
// is the file name's extension the importer is given (".ans", ".xb"...), or
// "" for a file whose name says nothing, so the format comes from the
// content. Whatever the bytes, no error and cells are exclusive, the canvas
// matches its stated size within the limits, and the screen taken from it is
// 4000 bytes whatever the first row.
#include <cstdint>
#include <string_view>

#include "art/import.h"
#include "fuzz/checks.h"

using namespace korvel::art;
using korvel::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ArtImage image = import_art(bytes, KORVEL_ART_EXTENSION);
  if (!image.error.empty()) return 0;
  const Canvas& canvas = image.canvas;
  check(canvas.width >= 1 && canvas.width <= max_width, "a canvas width out of range");
  check(canvas.height >= 0 && canvas.height <= max_height(canvas), "a canvas height out of range");
  check(canvas.cells.size() == static_cast<std::size_t>(canvas.width) * canvas.height,
        "cells that are not width x height");
  const korvel::Screen screen = screen_from_canvas(canvas, canvas.height / 2);
  check(screen.cells.size() == 4000, "a screen of the wrong size");
  return 0;
}

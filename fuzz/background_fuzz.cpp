// Background files of any length and content: the load succeeds exactly
// when 4000 bytes follow the header, and then holds those bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/checks.h"
#include "slides/background.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string path = fuzz::write_scratch_file("background-fuzz", data, size);
  static BackgroundImage image;
  int loaded = load_background(path.c_str(), image);
  unlink(path.c_str());
  bool long_enough = size >= 7 + sizeof image.cells;
  check(loaded == (long_enough ? 1 : 0));
  if (loaded) check(std::memcmp(image.cells.data(), data + 7, sizeof image.cells) == 0);
  return 0;
}

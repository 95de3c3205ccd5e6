// The importer on plain text in UTF-8 or code page 437 of any content.
#include <cstdint>

#include "fuzz/art_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvel::art::check_import({reinterpret_cast<const char*>(data), size}, ".txt");
  return 0;
}

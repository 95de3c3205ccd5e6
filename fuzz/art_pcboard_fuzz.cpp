// The importer on PCBoard text of any content.
#include <cstdint>

#include "fuzz/art_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvel::art::check_import({reinterpret_cast<const char*>(data), size}, ".pcb");
  return 0;
}

// An asciicast v2 recording from timed terminal output and markers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/asciicast.h"

namespace korvel {

struct CastEvent {
  std::int64_t at_us;  // from the start of the recording
  char code;           // 'o' output, 'm' marker
  std::string data;
};

// The header line, then one line per event, in the order given (times must
// not go back).
std::string cast_text(const CastHeader& header, const std::vector<CastEvent>& events);

}  // namespace korvel

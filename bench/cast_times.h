// The program's own clock, read from its asciicast recording (korvel
// --record): when it wrote each run of bytes, and when each slide stood.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

struct CastTimes {
  struct Write {
    std::int64_t at_us = 0;  // since the recording began
    std::size_t end = 0;     // offset just past its last byte in the output
  };
  std::vector<Write> writes;
  std::vector<std::int64_t> markers_us;  // one per slide shown
};

// False when the file cannot be read or a line is not an event.
bool read_cast_times(const std::string& path, CastTimes& times);

}  // namespace korvel

// Reads an asciicast v2 file strictly: the header's required fields, each
// event a [time, code, text] array, times never going back, known codes.
#pragma once

#include <string>
#include <vector>

namespace korvel::test {

struct CastRecord {
  int width = 0;
  int height = 0;
  struct Event {
    double at = 0;
    char code = 0;
    std::string data;
  };
  std::vector<Event> events;
};

// False with "line N: what is wrong".
bool read_cast(const std::string& text, CastRecord& cast, std::string& error);

}  // namespace korvel::test

// Lines of an asciicast v2 recording: a JSON header, then one JSON array per
// event with its time in seconds from the start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/color_depth.h"

namespace korvel {

struct CastHeader {
  int width = 80;
  int height = 25;
  std::int64_t timestamp = -1;  // Unix seconds, left out when negative
  std::string term;             // the TERM the bytes were made for, left out when empty
  ColorDepth colors = ColorDepth::truecolor;
  std::string title;  // left out when empty
};

// One event of a recording, as korvel --record, the export walk and the
// cast file all keep it.
struct CastEvent {
  std::int64_t at_us = 0;  // from the start of the recording
  char code = 'o';         // 'o' output, 'm' marker, 'r' resize ("COLSxROWS")
  std::string data;
};

// The text as a JSON string, quotes included: bytes that are not valid UTF-8
// become U+FFFD, control characters \uXXXX.
std::string json_string(const std::string& text);

// Each ends with a line feed. The header's theme is the VGA palette, so a
// player shows the PC colours the 16-colour codes name.
std::string cast_header_line(const CastHeader& header);
std::string cast_event_line(const CastEvent& event);

// A whole recording: the header line, then one line per event, in the order
// given (times must not go back).
std::string cast_text(const CastHeader& header, const std::vector<CastEvent>& events);

// What a colour depth is called on the command line: "24bit", "256", "16".
const char* color_depth_name(ColorDepth depth);

}  // namespace korvel

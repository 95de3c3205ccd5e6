/*
 * Joins a recording's header and events into one string, keeping the events in the given order.
 */
#include "export/cast_file.h"

namespace korvel {

std::string cast_text(const CastHeader& header, const std::vector<CastEvent>& events) {
  std::string text = cast_header_line(header);
  for (const CastEvent& event : events)
    text += cast_event_line(event.at_us, event.code, event.data);
  return text;
}

}  // namespace korvel

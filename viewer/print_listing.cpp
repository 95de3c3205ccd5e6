#include "viewer/print_listing.h"

#include <cstdint>

#include "platform/pc.h"
#include "render/drawn_lines.h"
#include "slides/slide_text.h"

namespace korvel {

namespace {

constexpr std::uint8_t escape = 0x1B;
constexpr std::uint8_t vertical_tab = 0x0B;
constexpr std::uint8_t carriage_return = 0x0D;
constexpr std::uint8_t form_feed = 0x0C;
constexpr int lines_per_sheet = 55;

// From an ESC to the next 'm' or 'M', whatever lies between; at the line's
// end when there is none.
const std::uint8_t* skip_escape(const std::uint8_t* p, const std::uint8_t* end) {
  while (p != end && *p != 0 && *p != 'm' && *p != 'M') ++p;
  return p;
}

// The line as far as `end` (nullptr: to its NUL).
void print_line(const std::uint8_t* line, const std::uint8_t* end) {
  for (const std::uint8_t* p = line; p != end && *p != 0; ++p) {
    if (*p == escape) {
      p = skip_escape(p, end);
      if (p == end || *p == 0) break;
    } else {
      printer_write(*p < 0x20 ? ' ' : *p);
    }
  }
  printer_write(vertical_tab);
  printer_write(carriage_return);
}

}  // namespace

// The lines are printed as they read now: a line the page view has drawn
// ends where its line feed was, one never drawn still holds it and its
// padding.
void print_listing() {
  const int count = slide_text.line_count;
  for (int i = 0; i < count - 1; ++i) {
    const int end = drawn_line_end(i);
    print_line(slide_text.lines[i], end < 0 ? nullptr : slide_text.lines[i] + end);
    if (i > 0 && i % lines_per_sheet == 0) printer_write(form_feed);
  }
  printer_write(form_feed);
  // A printer command prints once its input ends.
  printer_end_job();
}

}  // namespace korvel

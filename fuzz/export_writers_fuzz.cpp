// The HTML page and the asciicast writer on screens, names and events of
// any bytes. The page holds one section per screen, 2000 cells each, and no
// title, name or glyph of the input can open or close a tag or an
// attribute. The recording reads back strictly (a header, then one event a
// line, times never going back) with the events' codes, times and text,
// bytes that are not UTF-8 aside.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/asciicast.h"
#include "export/html_page.h"
#include "fuzz/checks.h"
#include "tests/export/tools/cast_reader.h"
#include "text/utf8.h"

using namespace korvel;
using korvel::fuzz::check;
using korvel::test::CastRecord;
using korvel::test::read_cast;

namespace {

// The search resumes one byte past the start of each match, so overlapping matches count too: "aa"
// is found twice in "aaa".
std::size_t count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

bool valid_utf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const Utf8Char c = decode_utf8(bytes.substr(at));
    if (!c.valid) return false;
    at += c.length;
  }
  return true;
}

void check_page(fuzz::Input& in) {
  const std::string title = in.text(60);
  std::vector<NamedScreen> screens(1 + in.next() % 3);
  for (NamedScreen& screen : screens) {
    screen.name = in.text(40);
    screen.screen.blink_mode = in.next() & 1;
    for (std::uint8_t& byte : screen.screen.cells) byte = in.next();
  }
  const std::string page = html_page(title, screens, in.text(30));
  // The 7 skips "<title>" itself. Without that tag npos + 7 would wrap to 6, and the count of one
  // "<title>" below would still fail the page.
  const std::size_t title_start = page.find("<title>") + 7, title_end = page.find("</title>");
  check(title_end != std::string::npos && title_end >= title_start, "a page without its title");
  check(page.substr(title_start, title_end - title_start).find('<') == std::string::npos,
        "a title that opens a tag");
  check(count(page, "<title>") == 1 && count(page, "</title>") == 1, "a title that ends early");
  check(count(page, "<section") == screens.size(), "a section per screen");
  check(count(page, "</section>") == screens.size(), "a section closed by a name");
  // Each cell is one i element, so 3 screens need 6000 of each tag; a name that slips in either
  // one upsets its count.
  check(count(page, "<i class=") == 2000 * screens.size() &&
            count(page, "</i>") == 2000 * screens.size(),
        "cells that are not 2000 a screen");
  check(count(page, "<script") == 1 && count(page, "</script>") == 1, "a script of the input's");
  const std::string_view opening = "<section class=\"s\" id=\"s";
  for (std::size_t at = page.find(opening); at != std::string::npos;
       at = page.find(opening, at + 1)) {
    const std::size_t value_start = page.find(" title=\"", at) + 8;
    // The value runs to the quote that ends the whole tag, not to the next quote, so a bare quote
    // inside a name stays in the value and fails the check below.
    const std::size_t end = page.find("\">\n", value_start);
    check(end != std::string::npos, "an attribute left open");
    const std::string_view value(page.data() + value_start, end - value_start);
    // An & fails too, so a quote written as an entity would not pass: none of the four characters
    // may reach the attribute.
    check(value.find_first_of("\"<>&") == std::string_view::npos, "a name that breaks out");
  }
}

void check_cast(fuzz::Input& in) {
  CastHeader header;
  header.width = 80 + in.next() % 100;
  header.height = 25 + in.next() % 50;
  header.title = in.text(40);
  header.term = in.text(20);
  std::vector<CastEvent> events;
  std::int64_t at_us = 0;
  for (int n = in.next() % 8; n > 0; --n) {
    // A draw of 3 adds 2991 us, or 0.002991 s. A writer that rounded to milliseconds would give
    // 0.003, 9 us off and outside the 1 us tolerance below. A draw of 0 gives two events the same
    // time.
    at_us += in.next() * 997;
    const char codes[] = {'o', 'm', 'r'};
    // A braced list is evaluated left to right, so the code is drawn from the input before the
    // text with any compiler.
    events.push_back({at_us, codes[in.next() % 3], in.text(60)});
  }
  const std::string text = cast_text(header, events);
  check(valid_utf8(text), "a recording that is not UTF-8");
  CastRecord cast;
  std::string error;
  check(read_cast(text, cast, error), "a recording that does not read back");
  check(cast.width == header.width && cast.height == header.height, "the size lost");
  // Must come before the loop, which indexes cast.events by the positions of events.
  check(cast.events.size() == events.size(), "events lost or added");
  for (std::size_t i = 0; i < events.size(); ++i) {
    check(cast.events[i].code == events[i].code, "an event of another code");
    const double seconds = static_cast<double>(events[i].at_us) / 1e6;
    check(cast.events[i].at >= seconds - 1e-6 && cast.events[i].at <= seconds + 1e-6,
          "an event at another time");
    // The recording must be UTF-8 as a whole, so data that is not cannot come back byte for byte;
    // its code and time are still compared.
    if (valid_utf8(events[i].data))
      check(cast.events[i].data == events[i].data, "an event's text changed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in{data, size};
  // An odd first draw tests the page, an even one the recording.
  if (in.next() & 1) {
    check_page(in);
  } else {
    check_cast(in);
  }
  return 0;
}

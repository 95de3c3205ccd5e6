// Printing a text from anywhere, after some of its pages were drawn: the
// printer must get exactly the stored lines but the last, colour escapes
// left out and control bytes as blanks, each ended by VT CR, with a form
// feed after every 55th line and one at the end, and the text itself must
// come through the printing unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/checks.h"
#include "platform/pc_state.h"
#include "platform/printer.h"
#include "render/attr_state.h"
#include "render/drawn_lines.h"
#include "render/page_view.h"
#include "show/program_state.h"
#include "slides/slide_text.h"
#include "viewer/print_listing.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {

constexpr char vertical_tab = 0x0B;
constexpr char carriage_return = 0x0D;
constexpr char form_feed = 0x0C;
constexpr char escape = 0x1B;

std::vector<std::string> stored_lines() {
  std::vector<std::string> lines;
  for (int i = 0; i < slide_text.line_count; ++i)
    lines.emplace_back(reinterpret_cast<const char*>(slide_text.lines[i]));
  return lines;
}

// The lines as the listing should read them: a drawn line ends where its
// drawing found its end.
std::vector<std::string> lines_as_drawn(std::vector<std::string> lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int end = drawn_line_end(static_cast<int>(i));
    check(end < static_cast<int>(lines[i].size()), "a drawn end past the line");
    if (end >= 0) lines[i].resize(static_cast<std::size_t>(end));
  }
  return lines;
}

// A line as the printer should get it, worked out on its own terms: each
// ESC takes everything up to the next m or M with it.
std::string printed_form(std::string line) {
  for (std::size_t at = line.find(escape); at != std::string::npos; at = line.find(escape, at)) {
    std::size_t stop = line.find_first_of("mM", at);
    line.erase(at, stop == std::string::npos ? std::string::npos : stop - at + 1);
  }
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return line;
}

std::string expected_listing(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    out += printed_form(lines[i]);
    out += {vertical_tab, carriage_return};
    if (i > 0 && i % 55 == 0) out += form_feed;
  }
  return out + form_feed;
}

// The same listing seen by its shape alone: control bytes only at line
// ends and sheet ends, and the counts the line table asks for.
void check_shape(const std::string& listing, int line_count) {
  check(!listing.empty() && listing.back() == form_feed, "a listing not ended by a form feed");
  long line_ends = 0;
  long form_feeds = 0;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    const char c = listing[i];
    const bool after_line_end =
        i >= 2 && listing[i - 2] == vertical_tab && listing[i - 1] == carriage_return;
    if (c == vertical_tab) {
      check(i + 1 < listing.size() && listing[i + 1] == carriage_return, "VT without its CR");
      ++line_ends;
    } else if (c == carriage_return) {
      check(i > 0 && listing[i - 1] == vertical_tab, "CR without its VT");
    } else if (c == form_feed) {
      check(after_line_end || i == 0 || listing[i - 1] == form_feed, "a form feed inside a line");
      ++form_feeds;
    } else {
      check(static_cast<unsigned char>(c) >= 0x20, "a control byte in the printed text");
    }
  }
  check(line_ends == line_count - 1, "not every line but the last printed");
  const long sheets = line_count >= 2 ? 1 + (line_count - 2) / 55 : 1;
  check(form_feeds == sheets, "the wrong number of form feeds");
}

// A few pages, as a viewer might have shown them, so that the listing sees
// lines both as loaded and as drawn.
void draw_some_pages(std::size_t size) {
  const int max_top = slide_text.line_count - slide_text.header.page_lines;
  show_page(0);
  show_page(static_cast<std::int16_t>(size % (max_top + 1)));
  if (size % 3 == 0) show_page(static_cast<std::int16_t>(max_top));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::string listing;
  reset_program_state();
  if (!parse_slide_text(data, size)) return 0;
  start_text_view(slide_text.header);
  draw_some_pages(size);
  const std::vector<std::string> before = stored_lines();
  listing.clear();
  printer_capture_to(&listing);
  print_listing();
  printer_capture_to(nullptr);
  check(stored_lines() == before, "printing changed the text");
  check_shape(listing, slide_text.line_count);
  check(listing == expected_listing(lines_as_drawn(before)),
        "a listing that differs from its lines");
  release_slide_text();
  return 0;
}

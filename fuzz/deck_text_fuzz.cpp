// korvel-deck text on a source of any bytes: the notation is expanded or
// refused with a reason that names its line and prints as text; an expanded
// file is DOS text (every line ended by CR LF, one Ctrl-Z at the end and
// none before it), the show's loader reads it without fault, and the header
// fields set by the options keep it so.
#include <cstdint>
#include <string>

#include "deck/slide_check.h"
#include "deck/text_source.h"
#include "fuzz/checks.h"
#include "slides/slide_text.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {

void check_dos_text(const std::string& out) {
  check(!out.empty() && out.back() == '\x1A', "a text file without its Ctrl-Z");
  check(out.find('\x1A') == out.size() - 1, "a Ctrl-Z inside the text");
  for (std::size_t at = out.find('\n'); at != std::string::npos; at = out.find('\n', at + 1))
    check(at > 0 && out[at - 1] == '\r', "a line ended by LF alone");
  check(out.size() < 2 || out[out.size() - 2] == '\n', "a last line without its CR LF");
}

void check_loads(const std::string& out) {
  SlideTextFile text;
  parse_text_file(reinterpret_cast<const std::uint8_t*>(out.data()), out.size(), text);
  for (const deck::Finding& finding : deck::check_text_bytes("OUT.DET", out))
    check(fuzz::only_printable(deck::format_finding(finding)), "a finding that does not print");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks a header field the options might set, and its value.
  const int field = 1 + data[0] % 7, value = data[0] * 37 - 1000;
  const std::string source(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string out, error;
  if (!deck::build_text_file(source, out, error)) {
    check(error.starts_with("line "), "a refusal that names no line");
    check(fuzz::only_printable(error), "a refusal that does not print as text");
    return 0;
  }
  check(error.empty(), "an error beside a file");
  check_dos_text(out);
  check_loads(out);
  if (deck::set_header_field(out, field, value)) {
    check_dos_text(out);
    check_loads(out);
  }
  const int attribute = deck::parse_colour(source.substr(0, 40));
  check(attribute >= -1 && attribute <= 255, "a colour outside a byte");
  return 0;
}

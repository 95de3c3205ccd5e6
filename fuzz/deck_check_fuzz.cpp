// korvel-deck check on a text file of any bytes: its findings agree with the
// show's loader (an error exactly when the show would not take the file),
// name a line of the file or the file as a whole, and print as text
// whatever bytes they quote, the file's name among them.
#include <cstdint>
#include <string>

#include "deck/slide_check.h"
#include "fuzz/checks.h"
#include "slides/slide_text.h"

using namespace korvel;
using korvel::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SlideTextFile text;
  const bool shows = parse_text_file(data, size, text);
  // A file name of outside bytes too: the input's first line, up to 40 bytes.
  const std::string name = bytes.substr(0, std::min(bytes.find('\n'), std::size_t{40})) + ".DET";
  int errors = 0;
  for (const deck::Finding& finding : deck::check_text_bytes(name, bytes)) {
    errors += finding.severity == deck::Severity::error;
    check(finding.line >= 0, "a finding on a line before the first");
    check(!finding.message.empty(), "a finding that says nothing");
    check(fuzz::only_printable(deck::format_finding(finding)),
          "a finding that does not print as text");
  }
  check((errors == 0) == shows, "the check and the show disagree on the file");
  return 0;
}

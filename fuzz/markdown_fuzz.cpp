// Markdown decks of any bytes: the converter writes a deck or says why not,
// and every slide it writes is one the show reads whole: a background of
// 4007 bytes, a text file whose lines the 80-byte read never cuts and in
// which korvel-deck check finds no error, and messages that cannot act on a
// terminal.
#include <cstdint>
#include <string>
#include <string_view>

#include "deck/slide_check.h"
#include "fuzz/checks.h"
#include "markdown/convert.h"

using namespace korvel;
using korvel::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  std::string_view source(reinterpret_cast<const char*>(data), size);
  markdown::ConvertOptions options;
  options.source_folder = "/nonexistent";  // a named background is an error, never a read
  markdown::Conversion conversion;
  const bool ok = markdown::convert_markdown(source, options, conversion);
  check(ok == conversion.errors.empty(), "the result and the errors agree");
  for (const markdown::Warning& w : conversion.warnings)
    check(fuzz::only_printable(markdown::format_warning("talk.md", w, false)),
          "a warning is printable");
  if (!ok) return 0;
  check(conversion.slides > 0, "a written deck has a slide");
  for (const markdown::OutputFile& file : conversion.files) {
    if (file.name.ends_with(".DEB")) {
      check(file.bytes.size() == 4007, "a background is one screen");
    } else if (file.name.ends_with(".DET")) {
      std::size_t start = 0;
      while (start < file.bytes.size()) {
        std::size_t end = file.bytes.find('\n', start);
        check(end != std::string::npos, "every line ends");
        check(end - start <= 80, "no line is cut by the show's read");
        start = end + 1;
      }
      check(file.bytes.find('\x1A') == std::string::npos, "no Ctrl-Z ends the text early");
      check(file.bytes.find('\0') == std::string::npos, "no NUL cuts a line");
      for (const deck::Finding& finding : deck::check_text_bytes(file.name, file.bytes))
        check(finding.severity != deck::Severity::error, "the check finds no error");
    }
  }
  return 0;
}

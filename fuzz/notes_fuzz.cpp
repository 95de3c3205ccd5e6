// Speaker notes of any bytes, as korvel-console reads and shows them: read
// from a NAME.NOTES file beside the slide (found whatever its case), made
// safe, wrapped to a width the input picks and cut. What reaches the
// terminal is text it only prints; wrapped lines keep every character but
// the blanks and line ends they break at, in order, and fit the width (a
// single character wider than the line aside).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "console/notes.h"
#include "fuzz/checks.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {

std::string folder;

std::u32string without_breaks(const std::u32string& text) {
  std::u32string kept;
  for (char32_t c : text)
    if (c != U' ' && c != U'\n') kept += c;
  return kept;
}

int width_of(const std::u32string& line) {
  int used = 0;
  for (char32_t c : line) used += cell_width(c);
  return used;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = fuzz::scratch_folder("notes");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (folder.empty()) LLVMFuzzerInitialize(nullptr, nullptr);
  if (size == 0) return 0;
  const int width = 1 + data[0] % 100;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The file, in a case of its own, beside the slide.
  const std::string notes_file = folder + (data[0] & 1 ? "/talk.Notes" : "/TALK.NOTES");
  std::FILE* f = std::fopen(notes_file.c_str(), "wb");
  check(f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() &&
            std::fclose(f) == 0,
        "the notes file cannot be written");
  const std::u32string text = read_notes(folder + "/TALK.DEB");
  std::remove(notes_file.c_str());
  check(text == safe_text(bytes.substr(0, notes_limit)), "the file reads other than its bytes");

  for (char32_t c : text) {
    check(c == U'\n' || cell_width(c) >= 0, "an unsafe character kept");
    check(c != U'\r' && c != U'\t' && !(c >= 0x7F && c < 0xA0) && !(c >= 0xD800 && c < 0xE000),
          "a control or a surrogate kept");
  }
  check(fuzz::only_printable(to_utf8(text), true), "notes that do not print as text");

  const std::vector<std::u32string> lines = wrap_text(text, width);
  std::u32string joined;
  for (const std::u32string& line : lines) {
    check(line.find(U'\n') == std::u32string::npos, "a wrapped line holding a line end");
    check(width_of(line) <= width || line.size() == 1, "a wrapped line wider than the width");
    check(fuzz::only_printable(to_utf8(line)), "a wrapped line that does not print as text");
    joined += line;
    const std::u32string cut = cut_to_width(line, width / 2);
    check(width_of(cut) <= width / 2 && line.starts_with(cut), "a cut wider than asked");
  }
  check(without_breaks(joined) == without_breaks(text), "wrapping lost or moved characters");
  return 0;
}

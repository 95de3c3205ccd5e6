// Slide files of any content read through the show's file path (the file
// opened, read up to its limit or its Ctrl-Z, then parsed): the result, the
// image and the text must be exactly what the same bytes give in memory.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/checks.h"
#include "slides/background.h"
#include "slides/slide_text.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {

// The arrays are compared whole, so an entry that neither reading filled must match too. The other
// fields are compared one by one, which keeps padding bytes out of the result.
bool same_header_reading(const HeaderReading& a, const HeaderReading& b) {
  return a.ok == b.ok && a.failed_number == b.failed_number &&
         a.failed_at_comma == b.failed_at_comma && a.failed_offset == b.failed_offset &&
         a.failed_line == b.failed_line && a.failed_byte == b.failed_byte &&
         std::memcmp(a.as_read, b.as_read, sizeof a.as_read) == 0 &&
         std::memcmp(a.beyond_16_bits, b.beyond_16_bits, sizeof a.beyond_16_bits) == 0 &&
         a.rest == b.rest;
}

bool same_lines(const std::vector<LineReading>& a, const std::vector<LineReading>& b) {
  // The sizes must agree first, because the loop indexes both lists by the length of a.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].offset != b[i].offset || a[i].stored_at != b[i].stored_at ||
        a[i].file_line != b[i].file_line || a[i].length != b[i].length || a[i].cut != b[i].cut ||
        a[i].holds_nul != b[i].holds_nul)
      return false;
  }
  return true;
}

void check_background(const std::string& path, const std::uint8_t* data, std::size_t size) {
  // Both images are static, so they still hold the last input's cells. Filling both with the same
  // byte makes cells that neither reader writes compare equal, while a cell written by just one of
  // them shows up as a difference, unless it was given that very byte.
  static BackgroundImage from_file, in_memory;
  std::memset(from_file.cells.data(), 0xA5, sizeof from_file.cells);
  std::memset(in_memory.cells.data(), 0xA5, sizeof in_memory.cells);
  const BackgroundLoad load = read_background(path.c_str(), from_file);
  const bool parsed = parse_background(data, size, in_memory) == 1;
  check(load.file == FileStatus::ok, "a regular file could not be read as a background");
  // Reading stops after seven bytes and a full image, so a longer file counts only up to there,
  // and a 10-byte file must report 10.
  check(load.size == std::min<std::size_t>(size, 7 + sizeof from_file.cells),
        "a background read took the wrong number of bytes");
  check((load.result == BackgroundResult::ok) == parsed, "the file and the bytes disagree");
  check(parsed || load.result == BackgroundResult::too_short, "a failed read of no kind");
  // This is compared after a refusal as well: a file that is too short must leave the same partial
  // image by either way.
  check(std::memcmp(from_file.cells.data(), in_memory.cells.data(), sizeof from_file.cells) == 0,
        "the file's image differs from the bytes' image");
}

void check_text(const std::string& path, const std::uint8_t* data, std::size_t size) {
  SlideTextFile from_file, in_memory;
  const TextLoad load = read_text_file(path.c_str(), from_file);
  const bool parsed = parse_text_file(data, size, in_memory);
  check(load.file == FileStatus::ok, "a regular file could not be read as a text");
  check((load.result == TextResult::ok) == parsed, "the file and the bytes disagree");
  check(parsed || load.result == TextResult::bad_header || load.result == TextResult::no_memory,
        "a failed read of no kind");
  // This stands before the return for refused texts, so both ways must also agree on where and why
  // a header failed.
  check(same_header_reading(from_file.reading.header, in_memory.reading.header),
        "the header reads differently from the file");
  if (!parsed) return;
  const SlideHeader& a = from_file.header;
  const SlideHeader& b = in_memory.header;
  // The header is compared as raw bytes, so a field added to SlideHeader later is covered without
  // a change here.
  check(std::memcmp(&a, &b, sizeof a) == 0 && from_file.advance_delay == in_memory.advance_delay,
        "the file's header differs from the bytes' header");
  check(from_file.storage == in_memory.storage && from_file.line_starts == in_memory.line_starts,
        "the file's lines differ from the bytes' lines");
  const TextReading& x = from_file.reading;
  const TextReading& y = in_memory.reading;
  check(same_lines(x.lines, y.lines) && x.more_than_read == y.more_than_read &&
            x.short_text == y.short_text && x.ctrl_z_offset == y.ctrl_z_offset &&
            x.ended_at_ctrl_z == y.ended_at_ctrl_z,
        "the file's reading differs from the bytes' reading");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::write_scratch_file("slide-files-fuzz", data, size);
  check_background(path, data, size);
  check_text(path, data, size);
  // Both checks open the file by its path, so it can go only after the second one.
  unlink(path.c_str());
  return 0;
}

#include "slides/slide_text.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

namespace korvel {

SlideText slide_text;

namespace {

// The text the running show reads its lines from.
SlideTextFile installed_text;

constexpr std::uint8_t ctrl_z = 0x1A;

// The file as a text stream: carriage returns vanish and the first Ctrl-Z is
// its end.
struct TextReader {
  const std::uint8_t* begin;
  const std::uint8_t* at;
  const std::uint8_t* end;
};

constexpr int end_of_text = -1;

TextReader make_reader(const std::uint8_t* bytes, std::size_t size, TextReading& reading) {
  const void* stop = size ? std::memchr(bytes, ctrl_z, size) : nullptr;
  const std::uint8_t* end = stop ? static_cast<const std::uint8_t*>(stop) : bytes + size;
  reading.ended_at_ctrl_z = stop != nullptr;
  reading.ctrl_z_offset = static_cast<std::size_t>(end - bytes);
  return TextReader{bytes, bytes, end};
}

int peek(TextReader& reader) {
  while (reader.at < reader.end && *reader.at == '\r') ++reader.at;
  return reader.at < reader.end ? *reader.at : end_of_text;
}

std::size_t offset_of(const TextReader& reader) {
  return static_cast<std::size_t>(reader.at - reader.begin);
}

bool is_blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// One decimal number as a formatted read takes it: leading white space, a
// sign, at least one digit. Only the low 16 bits are kept, which also keeps
// a run of any length from overflowing.
bool read_number(TextReader& reader, std::int16_t& value, bool& beyond_16_bits) {
  int c = peek(reader);
  for (; is_blank(c); c = peek(reader)) ++reader.at;
  bool negative = c == '-';
  if (c == '-' || c == '+') {
    ++reader.at;
    c = peek(reader);
  }
  if (!is_digit(c)) return false;
  std::uint32_t low_bits = 0;
  std::uint64_t whole = 0;
  for (; is_digit(c); c = peek(reader)) {
    low_bits = (low_bits * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFF;
    whole = std::min<std::uint64_t>(whole * 10 + static_cast<std::uint64_t>(c - '0'), 1u << 20);
    ++reader.at;
  }
  beyond_16_bits = negative ? whole > 32768 : whole > 65535;
  if (negative) low_bits = (0x10000 - low_bits) & 0xFFFF;
  value = static_cast<std::int16_t>(static_cast<std::uint16_t>(low_bits));
  return true;
}

void note_failure(HeaderReading& header, TextReader& reader, int number, bool at_comma) {
  header.failed_number = number;
  header.failed_at_comma = at_comma;
  header.failed_byte = peek(reader);
  header.failed_offset = offset_of(reader);
  header.failed_line =
      1 + static_cast<int>(std::count(reader.begin, reader.at, static_cast<std::uint8_t>('\n')));
}

bool read_header(TextReader& reader, HeaderReading& header) {
  for (int i = 0; i < header_numbers; ++i) {
    if (!read_number(reader, header.as_read[i], header.beyond_16_bits[i])) {
      note_failure(header, reader, i, false);
      return false;
    }
    if (i + 1 == header_numbers) break;
    if (peek(reader) != ',') {
      note_failure(header, reader, i, true);
      return false;
    }
    ++reader.at;
  }
  header.ok = true;
  return true;
}

SlideHeader header_from(const std::int16_t (&v)[header_numbers]) {
  return SlideHeader{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

// The page view divides by page_lines and builds its footer in 80 cells.
void bring_into_range(SlideHeader& header) {
  header.page_lines = std::clamp<std::int16_t>(header.page_lines, 1, line_table_size);
  header.line_width = std::clamp<std::int16_t>(header.line_width, 0, max_read_length);
}

struct Chunk {
  std::size_t length;       // characters taken from the file
  std::size_t text_length;  // those before the first NUL
  bool ends_in_line_feed;
};

// Plain text taken whole with memchr and memcpy: `limit` bytes (or up to the
// end) holding no NUL, carriage return or line feed, or a line feed within
// them with no NUL before it and no carriage return but the one right before
// it. False (and nothing read) for any other.
bool read_plain_chunk(TextReader& reader, std::size_t limit, std::uint8_t* out, Chunk& chunk) {
  if (limit == 0) return false;
  const auto left = static_cast<std::size_t>(reader.end - reader.at);
  const std::size_t span = std::min(limit, left);
  // A carriage return is not counted, so the line feed after one may stand
  // a byte past the limit.
  const auto* feed =
      static_cast<const std::uint8_t*>(std::memchr(reader.at, '\n', std::min(limit + 1, left)));
  if (feed && feed == reader.at + limit && feed[-1] != '\r') feed = nullptr;
  if (!feed) {
    if (span == 0 || std::memchr(reader.at, 0, span) || std::memchr(reader.at, '\r', span))
      return false;
    if (out) std::memcpy(out, reader.at, span);
    chunk = Chunk{span, span, false};
    reader.at += span;
    return true;
  }
  std::size_t before = static_cast<std::size_t>(feed - reader.at);
  if (std::memchr(reader.at, 0, before)) return false;
  const auto* cr = static_cast<const std::uint8_t*>(std::memchr(reader.at, '\r', before));
  if (cr && cr + 1 != feed) return false;
  const std::size_t kept = before - (cr ? 1 : 0);
  if (out) {
    std::memcpy(out, reader.at, kept);
    out[kept] = '\n';
  }
  chunk = Chunk{kept + 1, kept + 1, true};
  reader.at = feed + 1;
  return true;
}

// One line read: at most `limit` characters, ending after a line feed. The
// characters before any NUL go to `out` when it is given.
Chunk read_chunk(TextReader& reader, std::size_t limit, std::uint8_t* out) {
  Chunk chunk{0, 0, false};
  if (read_plain_chunk(reader, limit, out, chunk)) return chunk;
  bool cut = false;
  while (chunk.length < limit) {
    int c = peek(reader);
    if (c == end_of_text) break;
    ++reader.at;
    ++chunk.length;
    cut = cut || c == 0;
    if (!cut) {
      if (out) out[chunk.text_length] = static_cast<std::uint8_t>(c);
      ++chunk.text_length;
    }
    if (c == '\n') {
      chunk.ends_in_line_feed = true;
      break;
    }
  }
  return chunk;
}

std::string read_rest_of_header(TextReader& reader) {
  const std::uint8_t* start = reader.at;
  read_chunk(reader, rest_of_header_length, nullptr);
  std::string rest;
  for (const std::uint8_t* p = start; p < reader.at; ++p) {
    if (*p != '\r') rest += static_cast<char>(*p);
  }
  return rest;
}

std::size_t stored_size(const Chunk& chunk, int line_width) {
  return std::max(chunk.text_length, static_cast<std::size_t>(line_width)) + 1;
}

// Counts the file's line feeds as the reading moves on.
struct LineCounter {
  const std::uint8_t* counted;
  int line = 1;
};

int file_line_at(LineCounter& counter, const std::uint8_t* at) {
  counter.line += static_cast<int>(std::count(counter.counted, at, std::uint8_t{'\n'}));
  counter.counted = at;
  return counter.line;
}

// Bytes needed for the lines that follow the reader's position.
std::size_t measure_lines(TextReader reader, int line_width, int& count) {
  std::size_t total = 0;
  for (count = 0; count < max_lines_read; ++count) {
    Chunk chunk = read_chunk(reader, max_read_length, nullptr);
    if (chunk.length == 0) break;
    total += stored_size(chunk, line_width);
  }
  return total;
}

LineReading line_reading(TextReader& reader, LineCounter& counter, const Chunk& chunk,
                         std::size_t start) {
  LineReading line;
  line.offset = start;
  line.file_line = file_line_at(counter, reader.begin + start);
  line.length = static_cast<std::uint16_t>(chunk.length);
  line.cut =
      chunk.length == max_read_length && !chunk.ends_in_line_feed && peek(reader) != end_of_text;
  line.holds_nul = chunk.text_length < chunk.length;
  return line;
}

// Line 0 of the storage is the empty line a short text is filled with.
void store_lines(TextReader& reader, int line_width, int count, SlideTextFile& out) {
  LineCounter counter{reader.begin};
  std::uint8_t* space = out.storage.data() + 1;
  for (int i = 0; i < count; ++i) {
    peek(reader);
    std::size_t start = offset_of(reader);
    Chunk chunk = read_chunk(reader, max_read_length, space);
    std::size_t size = stored_size(chunk, line_width);
    std::memset(space + chunk.text_length, ' ', size - 1 - chunk.text_length);
    space[size - 1] = 0;
    const auto stored_at = static_cast<std::uint32_t>(space - out.storage.data());
    out.line_starts.push_back(stored_at);
    out.reading.lines.push_back(line_reading(reader, counter, chunk, start));
    out.reading.lines.back().stored_at = stored_at;
    space += size;
  }
  out.reading.more_than_read = count == max_lines_read && peek(reader) != end_of_text;
}

// A text no longer than its window gets empty lines up to a full window, in
// place of its last line as well.
void fill_short_text(int page_lines, SlideTextFile& out) {
  int count = static_cast<int>(out.line_starts.size());
  if (count > page_lines) return;
  out.reading.short_text = true;
  out.line_starts.resize(count ? count - 1 : 0);
  out.line_starts.resize(static_cast<std::size_t>(page_lines), 0);
}

bool store_text(TextReader reader, SlideTextFile& out) {
  int count = 0;
  const int width = out.header.line_width;
  std::size_t size = measure_lines(reader, width, count) + 1;
  try {
    out.storage.assign(size, 0);
    out.line_starts.reserve(std::max(count, int{out.header.page_lines}));
    out.reading.lines.reserve(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    return false;
  }
  store_lines(reader, width, count, out);
  fill_short_text(out.header.page_lines, out);
  return true;
}

}  // namespace

bool parse_text_file(const std::uint8_t* bytes, std::size_t size, SlideTextFile& out) {
  out = SlideTextFile{};
  TextReader reader = make_reader(bytes, size, out.reading);
  if (!read_header(reader, out.reading.header)) return false;
  out.header = header_from(out.reading.header.as_read);
  bring_into_range(out.header);
  out.reading.header.rest = read_rest_of_header(reader);
  if (!store_text(reader, out)) return false;
  out.advance_delay = static_cast<std::int16_t>((2 * out.header.line_width) / 3);
  return true;
}

TextLoad read_text_file(const char* path, SlideTextFile& out) {
  std::vector<std::uint8_t> bytes;
  TextLoad load;
  load.file = read_file(path, max_text_file_bytes, ctrl_z, bytes);
  if (load.file != FileStatus::ok) return load;
  if (parse_text_file(bytes.data(), bytes.size(), out)) {
    load.result = TextResult::ok;
  } else {
    load.result = out.reading.header.ok ? TextResult::no_memory : TextResult::bad_header;
  }
  return load;
}

void install_slide_text(SlideTextFile&& file) {
  release_slide_text();
  installed_text = std::move(file);
  slide_text.header = installed_text.header;
  slide_text.advance_delay = installed_text.advance_delay;
  const std::uint8_t* storage = installed_text.storage.data();
  const std::size_t count = installed_text.line_starts.size();
  for (std::size_t i = 0; i < count; ++i)
    slide_text.lines[i] = storage + installed_text.line_starts[i];
  slide_text.line_count = static_cast<std::uint16_t>(count);
}

int load_slide_text(const char* path) {
  SlideTextFile file;
  if (read_text_file(path, file).result != TextResult::ok) return 0;
  install_slide_text(std::move(file));
  return 1;
}

int parse_slide_text(const std::uint8_t* bytes, std::size_t size) {
  SlideTextFile file;
  if (!parse_text_file(bytes, size, file)) return 0;
  install_slide_text(std::move(file));
  return 1;
}

void release_slide_text() {
  installed_text = SlideTextFile{};
  std::fill(std::begin(slide_text.lines), std::end(slide_text.lines), nullptr);
  slide_text.line_count = 0;
}

}  // namespace korvel

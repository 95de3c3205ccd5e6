#include "slides/slide_text.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "render/attr_state.h"
#include "slides/regular_file.h"

namespace korvel {

SlideText slide_text;

namespace {

// Every stored line lives in this one block, with a shared empty line first.
std::uint8_t* line_arena = nullptr;

constexpr std::uint8_t ctrl_z = 0x1A;
constexpr int header_numbers = 7;
constexpr std::size_t rest_of_header_length = 9;

// The file as a text stream: carriage returns vanish and the first Ctrl-Z is
// its end.
struct TextReader {
  const std::uint8_t* at;
  const std::uint8_t* end;
};

constexpr int end_of_text = -1;

TextReader make_reader(const std::uint8_t* bytes, std::size_t size) {
  const void* stop = size ? std::memchr(bytes, ctrl_z, size) : nullptr;
  const std::uint8_t* end = stop ? static_cast<const std::uint8_t*>(stop) : bytes + size;
  return TextReader{bytes, end};
}

int peek(TextReader& reader) {
  while (reader.at < reader.end && *reader.at == '\r') ++reader.at;
  return reader.at < reader.end ? *reader.at : end_of_text;
}

bool is_blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// One decimal number as a formatted read takes it: leading white space, a
// sign, at least one digit. Only the low 16 bits are kept, which also keeps
// a run of any length from overflowing.
bool read_number(TextReader& reader, std::int16_t& value) {
  int c = peek(reader);
  for (; is_blank(c); c = peek(reader)) ++reader.at;
  bool negative = c == '-';
  if (c == '-' || c == '+') {
    ++reader.at;
    c = peek(reader);
  }
  if (!is_digit(c)) return false;
  std::uint32_t low_bits = 0;
  for (; is_digit(c); c = peek(reader)) {
    low_bits = (low_bits * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFF;
    ++reader.at;
  }
  if (negative) low_bits = (0x10000 - low_bits) & 0xFFFF;
  value = static_cast<std::int16_t>(static_cast<std::uint16_t>(low_bits));
  return true;
}

bool read_header(TextReader& reader, SlideHeader& header) {
  std::int16_t values[header_numbers];
  for (int i = 0; i < header_numbers; ++i) {
    if (!read_number(reader, values[i])) return false;
    if (i + 1 == header_numbers) break;
    if (peek(reader) != ',') return false;
    ++reader.at;
  }
  header = SlideHeader{values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
  return true;
}

// The page view divides by page_lines and builds its footer in 80 cells.
void bring_into_range(SlideHeader& header) {
  header.page_lines = std::clamp<std::int16_t>(header.page_lines, 1, line_table_size);
  header.line_width = std::clamp<std::int16_t>(header.line_width, 0, max_read_length);
}

struct Chunk {
  std::size_t length;       // characters taken from the file
  std::size_t text_length;  // those before the first NUL
};

// One line read: at most `limit` characters, ending after a line feed. The
// characters before any NUL go to `out` when it is given.
Chunk read_chunk(TextReader& reader, std::size_t limit, std::uint8_t* out) {
  Chunk chunk{0, 0};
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
    if (c == '\n') break;
  }
  return chunk;
}

std::size_t stored_size(const Chunk& chunk, int line_width) {
  return std::max(chunk.text_length, static_cast<std::size_t>(line_width)) + 1;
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

void store_lines(TextReader reader, int line_width, int count, std::uint8_t* space) {
  for (int i = 0; i < count; ++i) {
    Chunk chunk = read_chunk(reader, max_read_length, space);
    std::size_t size = stored_size(chunk, line_width);
    std::memset(space + chunk.text_length, ' ', size - 1 - chunk.text_length);
    space[size - 1] = 0;
    slide_text.lines[i] = space;
    space += size;
  }
}

// A text no longer than its window gets empty lines up to a full window, in
// place of its last line as well.
void fill_short_text(int page_lines, std::uint8_t* empty_line) {
  if (slide_text.line_count > page_lines) return;
  int first = slide_text.line_count ? slide_text.line_count - 1 : 0;
  for (int i = first; i < page_lines; ++i) slide_text.lines[i] = empty_line;
  slide_text.line_count = static_cast<std::uint16_t>(page_lines);
}

int store_text(TextReader reader, const SlideHeader& header) {
  int count = 0;
  std::size_t size = measure_lines(reader, header.line_width, count) + 1;
  auto* arena = static_cast<std::uint8_t*>(std::malloc(size));
  if (!arena) return 0;
  release_slide_text();
  line_arena = arena;
  arena[0] = 0;
  store_lines(reader, header.line_width, count, arena + 1);
  slide_text.line_count = static_cast<std::uint16_t>(count);
  fill_short_text(header.page_lines, arena);
  return 1;
}

}  // namespace

int parse_slide_text(const std::uint8_t* bytes, std::size_t size) {
  TextReader reader = make_reader(bytes, size);
  SlideHeader header;
  if (!read_header(reader, header)) return 0;
  bring_into_range(header);
  read_chunk(reader, rest_of_header_length, nullptr);
  if (!store_text(reader, header)) return 0;
  slide_text.header = header;
  slide_text.advance_delay = static_cast<std::int16_t>((2 * header.line_width) / 3);
  attr_state.attribute = static_cast<std::uint8_t>(header.default_attr & 0xFF);
  return 1;
}

namespace {

// The file's bytes up to its first Ctrl-Z, in a block the caller frees.
std::uint8_t* read_text_file(int fd, std::size_t& size) {
  std::size_t capacity = 1 << 16;
  auto* bytes = static_cast<std::uint8_t*>(std::malloc(capacity));
  size = 0;
  while (bytes && size < max_text_file_bytes) {
    if (size == capacity) {
      capacity = std::min(capacity * 2, max_text_file_bytes);
      auto* grown = static_cast<std::uint8_t*>(std::realloc(bytes, capacity));
      if (!grown) std::free(bytes);
      bytes = grown;
      if (!bytes) break;
    }
    ssize_t got = read(fd, bytes + size, capacity - size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bool stop = std::memchr(bytes + size, ctrl_z, static_cast<std::size_t>(got)) != nullptr;
    size += static_cast<std::size_t>(got);
    if (stop) break;
  }
  return bytes;
}

}  // namespace

int load_slide_text(const char* path) {
  int fd = open_regular_file(path);
  if (fd < 0) return 0;
  std::size_t size = 0;
  std::uint8_t* bytes = read_text_file(fd, size);
  close(fd);
  int ok = bytes && parse_slide_text(bytes, size);
  std::free(bytes);
  return ok;
}

void release_slide_text() {
  std::free(line_arena);
  line_arena = nullptr;
  std::fill(std::begin(slide_text.lines), std::end(slide_text.lines), nullptr);
  slide_text.line_count = 0;
}

}  // namespace korvel

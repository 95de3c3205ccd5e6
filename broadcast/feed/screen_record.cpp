/*
 * Packs a screen and its mark into one flat record and unpacks it again. Writer and reader share
 * the same fixed offsets, so a field added or moved in one must move in the other and in
 * `fixed_size`. The reader accepts only an exact length and fills the caller's screen last.
 */
#include "broadcast/feed/screen_record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace korvel {

namespace {

constexpr char magic[3] = {'K', 'S', '1'};
constexpr std::size_t fixed_size = 3 + 1 + 5 * 4 + 2;

// Going through unsigned keeps negative values intact: -1 becomes four 0xff bytes, and 258 becomes
// 02 01 00 00.
void put32(std::string& out, int value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

int get32(const unsigned char* at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | at[i];
  return static_cast<int>(v);
}

}  // namespace

std::string screen_record(const StreamScreen& screen) {
  std::string out(magic, sizeof magic);
  out.push_back(static_cast<char>(screen.screen.blink_mode == 0 ? 0 : 1));
  const SlideMark& m = screen.mark;
  for (int value : {m.slide, m.slides, m.top_line, m.page_lines, m.line_count}) put32(out, value);
  const std::size_t name_size = std::min(m.name.size(), record_name_limit);
  out.push_back(static_cast<char>(name_size & 0xff));
  out.push_back(static_cast<char>(name_size >> 8));
  out.append(m.name, 0, name_size);
  out.append(reinterpret_cast<const char*>(screen.screen.cells.data()), screen.screen.cells.size());
  return out;
}

bool read_screen_record(const char* bytes, std::size_t size, StreamScreen& screen) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes);
  // The length test comes first, so that the magic, `at[3]` and the name length at 24 and 25 are
  // there to read.
  if (size < fixed_size || std::memcmp(bytes, magic, sizeof magic) != 0 || at[3] > 1) return false;
  const std::size_t name_size = at[24] | (std::size_t{at[25]} << 8);
  // With a 5-byte name the record must be exactly 26 + 5 + `screen_bytes` long, which keeps the
  // copies below inside it.
  if (name_size > record_name_limit || size != fixed_size + name_size + screen_bytes) return false;
  StreamScreen next;
  next.screen.blink_mode = at[3];
  next.mark.slide = get32(at + 4);
  next.mark.slides = get32(at + 8);
  next.mark.top_line = get32(at + 12);
  next.mark.page_lines = get32(at + 16);
  next.mark.line_count = get32(at + 20);
  next.mark.name.assign(bytes + fixed_size, name_size);
  std::memcpy(next.screen.cells.data(), at + fixed_size + name_size, screen_bytes);
  screen = std::move(next);
  return true;
}

}  // namespace korvel

/*
 * Turns screens into text messages and back. On the way out a body is laid out as bytes, deflated,
 * put in base64 and set behind a text header; reading undoes these steps in reverse and checks
 * each one. No state is kept between calls, so the caller supplies the earlier screen for a delta
 * and must apply messages in order.
 */
#include "broadcast/screen_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "text/base64.h"

namespace korvel {

namespace {

constexpr std::size_t name_limit = 255;
constexpr std::size_t map_bytes = screen_cells / 8;
// A body holds at most a keyframe and its header: a damaged or foreign
// message cannot make a reader inflate more.
constexpr std::size_t body_limit = 1 + 10 + 1 + name_limit + map_bytes + screen_bytes;

// Clamps rather than wraps: -1 is sent as 0 and 70000 as 65535.
void put16(std::string& out, int value) {
  const int v = std::clamp(value, 0, 0xFFFF);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v & 0xFF);
}

// The caller must have checked that `at + 1` is inside the string.
int get16(const std::string& in, std::size_t at) {
  return static_cast<std::uint8_t>(in[at]) << 8 | static_cast<std::uint8_t>(in[at + 1]);
}

// Blink mode, mark and name go out in full even in a delta; only the cells are compared. With no
// `before`, every cell is included.
std::string body(const StreamScreen& now, const StreamScreen* before) {
  std::string out;
  out += static_cast<char>(now.screen.blink_mode == 0 ? 0 : 1);
  for (int v : {now.mark.slide, now.mark.slides, now.mark.top_line, now.mark.page_lines,
                now.mark.line_count}) {
    put16(out, v);
  }
  const std::size_t name_size = std::min(now.mark.name.size(), name_limit);
  out += static_cast<char>(name_size);
  out.append(now.mark.name, 0, name_size);
  std::string map(map_bytes, '\0'), characters, attributes;
  const auto& cells = now.screen.cells;
  for (int cell = 0; cell < screen_cells; ++cell) {
    if (before != nullptr && cells[2 * cell] == before->screen.cells[2 * cell] &&
        cells[2 * cell + 1] == before->screen.cells[2 * cell + 1]) {
      continue;
    }
    // Cell 10 sets bit 0x80 >> 2 = 0x20 of map byte 1.
    map[cell / 8] = static_cast<char>(map[cell / 8] | 0x80 >> (cell % 8));
    characters += static_cast<char>(cells[2 * cell]);
    attributes += static_cast<char>(cells[2 * cell + 1]);
  }
  return out + map + characters + attributes;
}

// An empty result means that compression failed; even empty input deflates to some bytes.
std::string deflated(const std::string& bytes) {
  uLongf size = compressBound(bytes.size());
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 9) != Z_OK) {
    return {};
  }
  out.resize(size);
  return out;
}

// The whole stream must inflate in one call. One that is cut short or outgrows the buffer never
// reaches Z_STREAM_END, and bytes left over after its end are refused too.
bool inflated(const std::string& bytes, std::string& out) {
  out.assign(body_limit + 1, '\0');
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&z, Z_FINISH);
  const std::size_t produced = out.size() - z.avail_out;
  inflateEnd(&z);
  if (status != Z_STREAM_END || z.avail_in != 0) return false;
  out.resize(produced);
  return true;
}

const char* kind_tag(StreamKind kind) {
  switch (kind) {
    case StreamKind::key:
      return "K1";
    case StreamKind::delta:
      return "D1";
    case StreamKind::end:
      return "E1";
  }
  return "E1";
}

// Splits "TAG STREAM SEQ[ BODY]"; body_at is where BODY starts (npos: none).
bool split_header(const std::string& message, StreamHeader& header, std::size_t& body_at) {
  // The shortest message is an end with a one-digit number: 2 + 1 + 8 + 1 + 1 = 13 characters.
  // This also makes the fixed positions below valid to read.
  if (message.size() < 13 || message[2] != ' ' || message[11] != ' ') return false;
  const std::string tag = message.substr(0, 2);
  if (tag == "K1") {
    header.kind = StreamKind::key;
  } else if (tag == "D1") {
    header.kind = StreamKind::delta;
  } else if (tag == "E1") {
    header.kind = StreamKind::end;
  } else {
    return false;
  }
  std::uint32_t stream = 0;
  for (int i = 3; i < 11; ++i) {
    const char c = message[i];
    // Only lowercase hex digits pass, matching the %08x that writes them.
    const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (v < 0) return false;
    stream = stream << 4 | static_cast<std::uint32_t>(v);
  }
  std::uint64_t seq = 0;
  std::size_t at = 12;
  for (; at < message.size() && message[at] >= '0' && message[at] <= '9'; ++at) {
    seq = seq * 10 + static_cast<std::uint64_t>(message[at] - '0');
    // Testing after each digit keeps the 64-bit sum from overflowing, and an eleventh digit is
    // refused even when leading zeros keep the value small.
    if (seq > 0xFFFFFFFFu || at - 12 >= 10) return false;
  }
  if (at == 12) return false;
  if (at == message.size()) {
    body_at = std::string::npos;
  } else if (message[at] == ' ') {
    body_at = at + 1;
  } else {
    return false;
  }
  header.stream = stream;
  header.seq = static_cast<std::uint32_t>(seq);
  // An end must have no body, and a key or delta must have one.
  return (header.kind == StreamKind::end) == (body_at == std::string::npos);
}

}  // namespace

std::string stream_message(const StreamHeader& header, const StreamScreen& now,
                           const StreamScreen* before) {
  char head[32];
  // At most 2 + 1 + 8 + 1 + 10 characters and the terminator, 23 bytes, so `head` has room.
  std::snprintf(head, sizeof head, "%s %08x %u", kind_tag(header.kind), header.stream, header.seq);
  if (header.kind == StreamKind::end) return head;
  return std::string(head) + " " +
         base64(deflated(body(now, header.kind == StreamKind::key ? nullptr : before)));
}

bool read_stream_header(const std::string& message, StreamHeader& header) {
  std::size_t body_at = 0;
  return split_header(message, header, body_at);
}

// Neither stream nor sequence number is compared with an earlier message here; a caller finds gaps
// or a new stream through `read_stream_header`.
bool apply_stream_message(const std::string& message, StreamScreen& screen) {
  StreamHeader header;
  std::size_t body_at = 0;
  if (!split_header(message, header, body_at)) return false;
  if (header.kind == StreamKind::end) return true;
  std::string packed, bytes;
  if (!base64_decode(message.substr(body_at), packed) || !inflated(packed, bytes)) return false;
  // Blink mode, five 16-bit numbers and the name length take 1 + 10 + 1 = 12 bytes.
  if (bytes.size() < 12) return false;
  // Starting from the current screen lets cells whose bit is clear keep their contents.
  StreamScreen next = screen;
  next.screen.blink_mode = static_cast<std::uint8_t>(bytes[0]) == 0 ? 0 : 1;
  int* fields[] = {&next.mark.slide, &next.mark.slides, &next.mark.top_line, &next.mark.page_lines,
                   &next.mark.line_count};
  for (int i = 0; i < 5; ++i) *fields[i] = get16(bytes, 1 + 2 * i);
  const std::size_t name_size = static_cast<std::uint8_t>(bytes[11]);
  std::size_t at = 12 + name_size;
  if (at > bytes.size()) return false;
  next.mark.name = bytes.substr(12, name_size);
  if (at + map_bytes > bytes.size()) return false;
  const std::size_t map_at = at;
  // The set bits are counted first because the attributes start `count` bytes after the
  // characters. With 3 cells set, characters lie at `at` to `at + 2` and attributes at `at + 3` to
  // `at + 5`.
  std::size_t count = 0;
  for (int cell = 0; cell < screen_cells; ++cell) {
    if (static_cast<std::uint8_t>(bytes[map_at + cell / 8]) & 0x80 >> (cell % 8)) ++count;
  }
  at += map_bytes;
  if (bytes.size() != at + 2 * count) return false;
  if (header.kind == StreamKind::key && count != screen_cells) return false;
  // `k` counts the cells sent, not screen positions: if only cells 4 and 9 are set, they take
  // entries 0 and 1 of both planes.
  std::size_t k = 0;
  for (int cell = 0; cell < screen_cells; ++cell) {
    if (!(static_cast<std::uint8_t>(bytes[map_at + cell / 8]) & 0x80 >> (cell % 8))) continue;
    next.screen.cells[2 * cell] = static_cast<std::uint8_t>(bytes[at + k]);
    next.screen.cells[2 * cell + 1] = static_cast<std::uint8_t>(bytes[at + count + k]);
    ++k;
  }
  screen = next;
  return true;
}

}  // namespace korvel

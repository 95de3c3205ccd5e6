#include "broadcast/screen_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "text/base64.h"

namespace korvel {

namespace {

// A gap of this many unchanged cells costs less inside a run than the four
// bytes of a new run's start and count.
constexpr int gap_within_run = 2;
constexpr std::size_t name_limit = 255;
// A body holds at most a keyframe's run and its header: a damaged or
// foreign message cannot make a reader inflate more.
constexpr std::size_t body_limit = 1 + 10 + 1 + name_limit + 4 + screen_bytes;

void put16(std::string& out, int value) {
  const int v = std::clamp(value, 0, 0xFFFF);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v & 0xFF);
}

int get16(const std::string& in, std::size_t at) {
  return static_cast<std::uint8_t>(in[at]) << 8 | static_cast<std::uint8_t>(in[at + 1]);
}

void put_run(std::string& out, const StreamScreen& screen, int first, int count) {
  put16(out, first);
  put16(out, count);
  out.append(reinterpret_cast<const char*>(screen.screen.cells.data()) + 2 * first, 2 * count);
}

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
  if (before == nullptr) {
    put_run(out, now, 0, screen_cells);
    return out;
  }
  auto same = [&](int cell) {
    return std::memcmp(now.screen.cells.data() + 2 * cell, before->screen.cells.data() + 2 * cell,
                       2) == 0;
  };
  int cell = 0;
  while (cell < screen_cells) {
    if (same(cell)) {
      ++cell;
      continue;
    }
    const int first = cell;
    int last = cell;  // the last changed cell of the run
    for (int next = cell + 1; next < screen_cells && next - last <= gap_within_run + 1; ++next) {
      if (!same(next)) last = next;
    }
    put_run(out, now, first, last - first + 1);
    cell = last + 1;
  }
  return out;
}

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
    const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (v < 0) return false;
    stream = stream << 4 | static_cast<std::uint32_t>(v);
  }
  std::uint64_t seq = 0;
  std::size_t at = 12;
  for (; at < message.size() && message[at] >= '0' && message[at] <= '9'; ++at) {
    seq = seq * 10 + static_cast<std::uint64_t>(message[at] - '0');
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
  return (header.kind == StreamKind::end) == (body_at == std::string::npos);
}

}  // namespace

std::string stream_message(const StreamHeader& header, const StreamScreen& now,
                           const StreamScreen* before) {
  char head[32];
  std::snprintf(head, sizeof head, "%s %08x %u", kind_tag(header.kind), header.stream, header.seq);
  if (header.kind == StreamKind::end) return head;
  return std::string(head) + " " +
         base64(deflated(body(now, header.kind == StreamKind::key ? nullptr : before)));
}

bool read_stream_header(const std::string& message, StreamHeader& header) {
  std::size_t body_at = 0;
  return split_header(message, header, body_at);
}

bool apply_stream_message(const std::string& message, StreamScreen& screen) {
  StreamHeader header;
  std::size_t body_at = 0;
  if (!split_header(message, header, body_at)) return false;
  if (header.kind == StreamKind::end) return true;
  std::string packed, bytes;
  if (!base64_decode(message.substr(body_at), packed) || !inflated(packed, bytes)) return false;
  if (bytes.size() < 12) return false;
  StreamScreen next = screen;
  next.screen.blink_mode = static_cast<std::uint8_t>(bytes[0]) == 0 ? 0 : 1;
  int* fields[] = {&next.mark.slide, &next.mark.slides, &next.mark.top_line, &next.mark.page_lines,
                   &next.mark.line_count};
  for (int i = 0; i < 5; ++i) *fields[i] = get16(bytes, 1 + 2 * i);
  const std::size_t name_size = static_cast<std::uint8_t>(bytes[11]);
  std::size_t at = 12 + name_size;
  if (at > bytes.size()) return false;
  next.mark.name = bytes.substr(12, name_size);
  bool whole = false;
  while (at < bytes.size()) {
    if (at + 4 > bytes.size()) return false;
    const int first = get16(bytes, at);
    const int count = get16(bytes, at + 2);
    at += 4;
    if (count == 0 || first + count > screen_cells || at + 2 * count > bytes.size()) return false;
    std::memcpy(next.screen.cells.data() + 2 * first, bytes.data() + at, 2 * count);
    at += 2 * count;
    whole = whole || (first == 0 && count == screen_cells);
  }
  if (header.kind == StreamKind::key && !whole) return false;
  screen = next;
  return true;
}

}  // namespace korvel

// The console's line protocol from both ends, on any stream of bytes: the
// lines the console reads from the show and the lines the show reads from
// the console, cut by the line reader in chunks of any size. Whatever a line
// parses as comes back the same when written out and parsed again; a key the
// show takes is one the console may press; a field escapes to one word and
// back to its bytes; the reader hands on exactly the bytes it was fed, and
// an overlong line ends the stream for good.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console_protocol.h"
#include "fuzz/checks.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {

constexpr std::size_t line_limit = 200;

bool same(const ShowMessage& a, const ShowMessage& b) {
  return a.kind == b.kind && a.version == b.version && a.elapsed_ms == b.elapsed_ms &&
         a.index == b.index && a.count == b.count && a.path == b.path && a.top_line == b.top_line &&
         a.page_lines == b.page_lines && a.line_count == b.line_count;
}

// The line the show would send for the message, without its LF.
std::string written(const ShowMessage& m) {
  std::string line;
  switch (m.kind) {
    case ShowMessageKind::hello:
      line = hello_line(m.elapsed_ms);
      break;
    case ShowMessageKind::slide:
      line = slide_line(m.index, m.count, m.path);
      break;
    case ShowMessageKind::next:
      line = next_line(m.path);
      break;
    case ShowMessageKind::page:
      line = page_line(m.top_line, m.page_lines, m.line_count);
      break;
    case ShowMessageKind::end:
      line = end_line();
      break;
    case ShowMessageKind::busy:
      line = busy_line();
      break;
    case ShowMessageKind::entry:
      line = entry_line(m.index, m.path);
      break;
    case ShowMessageKind::unknown:
      return "";
  }
  check(!line.empty() && line.back() == '\n', "a protocol line without its LF");
  line.pop_back();
  check(line.find('\n') == std::string::npos, "a protocol line holding a LF");
  return line;
}

// What the console makes of a line from the show.
void check_show_line(std::string_view line) {
  const ShowMessage message = parse_show_message(line);
  if (message.kind == ShowMessageKind::unknown) {
    check(same(message, ShowMessage{}), "an unknown line that left fields set");
    return;
  }
  if (message.kind == ShowMessageKind::slide)
    check(message.index >= 1 && message.index <= message.count, "a slide outside its count");
  if (message.kind == ShowMessageKind::page) check(message.page_lines >= 1, "a page of no lines");
  if (message.kind == ShowMessageKind::hello && message.version != console_protocol_version)
    return;  // hello_line writes this program's version only
  const ShowMessage again = parse_show_message(written(message));
  check(same(again, message), "a message that does not read back as written");
}

// What the show makes of a line from the console.
void check_console_line(std::string_view line) {
  const int asked = parse_goto_request(line);
  check(asked >= 0 && asked <= protocol_max_slides, "a slide asked for outside the range");
  if (asked != 0) {
    std::string request = goto_line(asked);
    request.pop_back();
    check(parse_goto_request(request) == asked, "a goto line that does not read back");
  }
  const KeyCode code = parse_key_request(line);
  if (code == 0) return;
  const char* name = console_key_name(code);
  check(name != nullptr, "a key the console may not press");
  std::string request = key_line(name);
  check(request.back() == '\n', "a key line without its LF");
  request.pop_back();
  check(parse_key_request(request) == code, "a key line that does not read back");
  check(line == request, "a key taken from a line that is not its key line");
}

void check_field(std::string_view bytes) {
  const std::string word = escape_field(bytes);
  for (char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    check(byte > 0x20 && byte != 0x7F, "an escaped field holding a blank or a control");
  }
  std::string back;
  const bool has_nul = bytes.find('\0') != std::string_view::npos;
  check(unescape_field(word, &back) != has_nul, "an escaped field that does not read back");
  if (!has_nul) check(back == bytes, "an escaped field that reads back as other bytes");
  std::string taken;
  if (!unescape_field(bytes, &taken)) return;
  std::string twice;
  check(unescape_field(escape_field(taken), &twice) && twice == taken,
        "a field read that does not escape back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks how many bytes each read brings.
  const std::size_t chunk = 1 + data[0] % 64;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  LineReader reader;
  std::string line, handed_on;
  bool ended = false;
  for (std::size_t at = 0; at < stream.size(); at += chunk) {
    const std::string_view piece = stream.substr(at, chunk);
    feed_lines(reader, piece.data(), piece.size());
    while (take_line(reader, line_limit, &line)) {
      check(line.size() <= line_limit && line.find('\n') == std::string::npos,
            "a line past the limit or holding a LF");
      handed_on += line + '\n';
      check_show_line(line);
      check_console_line(line);
      check_field(line);
    }
    if (reader.overflow) {
      ended = true;
      check(!take_line(reader, line_limit, &line), "a line after an overflow");
    }
  }
  if (!ended)
    check(handed_on + std::string(untaken_bytes(reader)) == stream,
          "the reader lost or added bytes");
  else
    check(stream.starts_with(handed_on), "the reader handed on bytes it was not fed");
  return 0;
}

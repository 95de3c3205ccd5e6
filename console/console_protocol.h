// The line protocol between a show and its presenter console: LF-ended lines
// of words split by single blanks. Pure functions, shared by both ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/pc.h"

namespace korvel {

inline constexpr int console_protocol_version = 1;

// The ranges of the protocol's numbers, each as far as a show can go: both
// ends check every number against them, the show before it sends, the
// console as it reads, so that no sum or difference of them can overflow.
inline constexpr int protocol_max_slides = 60;   // slide INDEX COUNT: 1 <= INDEX <= COUNT
inline constexpr int protocol_max_lines = 4000;  // page TOP LINES COUNT, each at most this
inline constexpr std::int64_t protocol_max_elapsed_ms = std::int64_t{1} << 50;  // hello
bool slide_numbers_fit(int index, int count);
bool page_numbers_fit(int top_line, int page_lines, int line_count);

// The keys a console may press on the show; the lines carry their names
// (keys::names).
inline constexpr KeyCode console_keys[] = {keys::f5,   keys::f6,  keys::page_up, keys::page_down,
                                           keys::home, keys::end, keys::f9};

// 0 when the name is not one of console_keys; nullptr for such a code.
KeyCode console_key_code(std::string_view name);
const char* console_key_name(KeyCode code);

// A field that may hold any byte (a file path) as one word: blanks, control
// bytes, DEL and the backslash become \xHH.
std::string escape_field(std::string_view bytes);
// False when the word holds a bad escape or an unescaped byte escape_field
// never leaves.
bool unescape_field(std::string_view word, std::string* bytes);

// What the show sends.
enum class ShowMessageKind { hello, slide, next, page, end, busy, entry, unknown };

struct ShowMessage {
  ShowMessageKind kind = ShowMessageKind::unknown;
  int version = 0;              // hello
  std::int64_t elapsed_ms = 0;  // hello: since the show began
  int index = 0;                // slide, entry: from 1
  int count = 0;                // slide
  std::string path;             // slide, next, entry: the background file
  int top_line = 0;             // page: from 0
  int page_lines = 0;           // page
  int line_count = 0;           // page
};

std::string hello_line(std::int64_t elapsed_ms);
std::string slide_line(int index, int count, std::string_view path);
std::string next_line(std::string_view path);
std::string page_line(int top_line, int page_lines, int line_count);
std::string end_line();
std::string busy_line();
// One slide of the show's list, for the console's list of slides: sent for
// every slide when a console joins, before its slide line.
std::string entry_line(int index, std::string_view path);

// A line without its LF. Anything malformed reads as unknown.
ShowMessage parse_show_message(std::string_view line);

// What the console sends: "key NAME", or "goto N" for slide N (from 1).
// parse_key_request gives 0 for anything but a key line, parse_goto_request
// 0 for anything but a goto line whose N is 1 to protocol_max_slides.
std::string key_line(const char* name);
KeyCode parse_key_request(std::string_view line);
std::string goto_line(int index);
int parse_goto_request(std::string_view line);

// Bytes from a stream cut into lines. A line longer than `limit` bytes makes
// the stream unusable: take_line then reports overflow for good.
struct LineReader {
  std::string pending;  // what is left of the bytes fed, from `start` on
  std::size_t start = 0;
  bool overflow = false;
};
void feed_lines(LineReader& reader, const char* bytes, std::size_t count);
// True with the next whole line (its LF removed), false when none is whole.
bool take_line(LineReader& reader, std::size_t limit, std::string* line);
// The bytes fed and not yet taken as lines.
std::string_view untaken_bytes(const LineReader& reader);

// Where a socket named on the command line lives: a name with a slash is a
// path; a bare name goes in runtime_dir ($XDG_RUNTIME_DIR). False with a
// reason when that cannot be an AF_UNIX address.
bool console_socket_path(std::string_view given, const char* runtime_dir, std::string* path,
                         std::string* error);

}  // namespace korvel

/*
 * Builds and reads the lines that pass between show and console, and cuts a byte stream into such
 * lines. Bytes go in through feed_lines, come out whole through take_line, and are then read by
 * the parser for that direction. Numbers are held to the protocol's ranges as they are read, so
 * callers may use them as places and sums without checking again. A line that fails at any field
 * yields nothing of its fields. No state is kept here; the LineReader belongs to the caller.
 */
#include "console/console_protocol.h"

#include <sys/un.h>

#include <charconv>
#include <vector>

namespace korvel {

namespace {

// Shared by escape_field and unescape_field, so that both agree on which bytes may stand bare.
// Bytes from 0x80 up do, so UTF-8 names pass unchanged.
bool needs_escape(unsigned char c) { return c <= 0x20 || c == 0x7F || c == '\\'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Gives at least one word, even for an empty line, which lets parse_show_message read words[0]
// unchecked. Blanks are not merged: "page  1" gives "page", "" and "1", so a doubled or trailing
// blank spoils the word count. The views point into `line` and last no longer than its bytes.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t blank = line.find(' ', start);
    if (blank == std::string_view::npos) blank = line.size();
    words.push_back(line.substr(start, blank - start));
    start = blank + 1;
  }
  return words;
}

// Decimal, no sign, within [0, max].
bool parse_count(std::string_view word, std::int64_t max, std::int64_t* out) {
  // Eighteen digits always fit in 64 bits, whose largest value has nineteen.
  if (word.empty() || word.size() > 18) return false;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The end must be the word's end, so "12x" fails. from_chars takes a minus sign, and neither
  // "-5" nor "-0" would be stopped by the check against max.
  if (error != std::errc() || end != word.data() + word.size() || word[0] == '-') return false;
  if (value > max) return false;
  *out = value;
  return true;
}

bool parse_int(std::string_view word, int max, int* out) {
  std::int64_t value = 0;
  if (!parse_count(word, max, &value)) return false;
  *out = static_cast<int>(value);
  return true;
}

bool parse_hello(const std::vector<std::string_view>& w, ShowMessage& m) {
  return w.size() == 3 && parse_int(w[1], 0xFFFF, &m.version) &&
         parse_count(w[2], protocol_max_elapsed_ms, &m.elapsed_ms);
}

bool parse_slide(const std::vector<std::string_view>& w, ShowMessage& m) {
  return w.size() == 4 && parse_int(w[1], protocol_max_slides, &m.index) &&
         parse_int(w[2], protocol_max_slides, &m.count) && slide_numbers_fit(m.index, m.count) &&
         unescape_field(w[3], &m.path);
}

bool parse_page(const std::vector<std::string_view>& w, ShowMessage& m) {
  return w.size() == 4 && parse_int(w[1], protocol_max_lines, &m.top_line) &&
         parse_int(w[2], protocol_max_lines, &m.page_lines) &&
         parse_int(w[3], protocol_max_lines, &m.line_count) &&
         page_numbers_fit(m.top_line, m.page_lines, m.line_count);
}

// May return false with some of m already filled in; parse_show_message then discards it. The
// default case is for kinds that are a bare word, end and busy, where any further word is an
// error.
bool parse_fields(ShowMessageKind kind, const std::vector<std::string_view>& w, ShowMessage& m) {
  switch (kind) {
    case ShowMessageKind::hello:
      return parse_hello(w, m);
    case ShowMessageKind::slide:
      return parse_slide(w, m);
    case ShowMessageKind::next:
      return w.size() == 2 && unescape_field(w[1], &m.path);
    case ShowMessageKind::page:
      return parse_page(w, m);
    case ShowMessageKind::entry:
      // parse_int lets 0 through, but apply_show_message stores the path at index - 1, so an entry
      // must start from 1.
      return w.size() == 3 && parse_int(w[1], protocol_max_slides, &m.index) && m.index >= 1 &&
             unescape_field(w[2], &m.path);
    default:
      return w.size() == 1;
  }
}

struct MessageName {
  const char* word;
  ShowMessageKind kind;
};
constexpr MessageName message_names[] = {
    {"hello", ShowMessageKind::hello}, {"slide", ShowMessageKind::slide},
    {"next", ShowMessageKind::next},   {"page", ShowMessageKind::page},
    {"end", ShowMessageKind::end},     {"busy", ShowMessageKind::busy},
    {"entry", ShowMessageKind::entry},
};

}  // namespace

bool slide_numbers_fit(int index, int count) {
  return count >= 1 && count <= protocol_max_slides && index >= 1 && index <= count;
}

bool page_numbers_fit(int top_line, int page_lines, int line_count) {
  return top_line >= 0 && top_line <= protocol_max_lines && page_lines >= 1 &&
         page_lines <= protocol_max_lines && line_count >= 0 && line_count <= protocol_max_lines;
}

KeyCode console_key_code(std::string_view name) {
  // The name is looked up among all keys first and then held against console_keys, so a key that
  // has a name but is not on that list still gives 0.
  const KeyCode code = keys::named(name);
  return console_key_name(code) != nullptr ? code : 0;
}

const char* console_key_name(KeyCode code) {
  for (KeyCode key : console_keys) {
    if (code == key) return keys::name_of(code);
  }
  return nullptr;
}

std::string escape_field(std::string_view bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string word;
  for (char ch : bytes) {
    // Unsigned, so that a shift of a byte from 0x80 up cannot give a negative place in digits. A
    // blank, 0x20, becomes \x20.
    const auto c = static_cast<unsigned char>(ch);
    if (!needs_escape(c)) {
      word += ch;
      continue;
    }
    word += "\\x";
    word += digits[c >> 4];
    word += digits[c & 15];
  }
  return word;
}

bool unescape_field(std::string_view word, std::string* bytes) {
  bytes->clear();
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (c != '\\') {
      if (needs_escape(c)) return false;
      *bytes += word[i];
      continue;
    }
    // An escape takes four characters, i to i + 3, and the last must lie inside the word. Hex
    // digits of either case are taken: \x2f and \x2F both give 2 * 16 + 15 = 47, a slash.
    if (i + 3 >= word.size() || word[i + 1] != 'x') return false;
    const int high = hex_value(word[i + 2]), low = hex_value(word[i + 3]);
    // No path holds a NUL, and a C string would end there.
    if (high < 0 || low < 0 || high + low == 0) return false;
    *bytes += static_cast<char>(high * 16 + low);
    i += 3;
  }
  return true;
}

std::string hello_line(std::int64_t elapsed_ms) {
  return "hello " + std::to_string(console_protocol_version) + " " +
         std::to_string(elapsed_ms < 0 ? 0 : elapsed_ms) + "\n";
}

std::string slide_line(int index, int count, std::string_view path) {
  return "slide " + std::to_string(index) + " " + std::to_string(count) + " " + escape_field(path) +
         "\n";
}

// An empty path still makes a valid line: "next " splits into "next" and an empty word, which
// reads back as an empty path.
std::string next_line(std::string_view path) { return "next " + escape_field(path) + "\n"; }

std::string page_line(int top_line, int page_lines, int line_count) {
  return "page " + std::to_string(top_line) + " " + std::to_string(page_lines) + " " +
         std::to_string(line_count) + "\n";
}

std::string end_line() { return "end\n"; }
std::string busy_line() { return "busy\n"; }

std::string entry_line(int index, std::string_view path) {
  return "entry " + std::to_string(index) + " " + escape_field(path) + "\n";
}

ShowMessage parse_show_message(std::string_view line) {
  ShowMessage message;
  const std::vector<std::string_view> words = split_words(line);
  for (const MessageName& name : message_names) {
    if (words[0] != name.word) continue;
    // The kind is set only once every field has passed, so it also marks whether the message can
    // be kept.
    if (parse_fields(name.kind, words, message)) message.kind = name.kind;
    break;
  }
  if (message.kind == ShowMessageKind::unknown) message = ShowMessage{};
  return message;
}

std::string key_line(const char* name) { return std::string("key ") + name + "\n"; }

KeyCode parse_key_request(std::string_view line) {
  // A line shorter than four bytes just compares unequal; past this check substr(4) is within the
  // line, at worst empty.
  if (line.substr(0, 4) != "key ") return 0;
  return console_key_code(line.substr(4));
}

std::string goto_line(int index) { return "goto " + std::to_string(index) + "\n"; }

int parse_goto_request(std::string_view line) {
  if (line.substr(0, 5) != "goto ") return 0;
  int index = 0;
  // "goto 0" parses and returns 0, the same answer as a refusal, as slides count from 1.
  if (!parse_int(line.substr(5), protocol_max_slides, &index)) return 0;
  return index;
}

// Lines are taken from `start` on; what they leave is moved to the front
// once per feed, so that taking many lines costs no more than their bytes.
void feed_lines(LineReader& reader, const char* bytes, std::size_t count) {
  if (reader.overflow) return;
  reader.pending.erase(0, reader.start);
  reader.start = 0;
  reader.pending.append(bytes, count);
}

bool take_line(LineReader& reader, std::size_t limit, std::string* line) {
  if (reader.overflow) return false;
  const std::size_t end = reader.pending.find('\n', reader.start);
  if (end == std::string::npos) {
    // An unfinished line may hold exactly `limit` bytes while its LF is awaited. With a limit of
    // 4, "abcd" waits and "abcde" overflows. The check below holds a finished line to the same
    // limit, so the outcome does not hang on how the stream was cut into reads.
    if (reader.pending.size() - reader.start > limit) reader.overflow = true;
    return false;
  }
  if (end - reader.start > limit) {
    reader.overflow = true;
    return false;
  }
  line->assign(reader.pending, reader.start, end - reader.start);
  reader.start = end + 1;
  return true;
}

// The view points into reader.pending, so the next feed_lines may leave it dangling.
std::string_view untaken_bytes(const LineReader& reader) {
  return std::string_view(reader.pending).substr(reader.start);
}

bool console_socket_path(std::string_view given, const char* runtime_dir, std::string* path,
                         std::string* error) {
  if (given.empty()) {
    *error = "the console socket needs a name";
    return false;
  }
  // Given "talk" and a runtime_dir of /run/user/1000, the path is /run/user/1000/talk, while
  // "./talk" is kept as it is.
  if (given.find('/') != std::string_view::npos) {
    *path = given;
  } else if (runtime_dir == nullptr || runtime_dir[0] != '/') {
    *error = "XDG_RUNTIME_DIR is not set to a directory; give the socket as a path";
    return false;
  } else {
    *path = std::string(runtime_dir) + "/" + std::string(given);
  }
  // Equal is too long as well: the NUL that ends the path needs the last byte of sun_path.
  if (path->size() >= sizeof(sockaddr_un::sun_path)) {
    *error = "the console socket's path is longer than a socket address allows";
    return false;
  }
  return true;
}

}  // namespace korvel

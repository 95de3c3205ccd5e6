// The script reader: a pure function over the script's bytes, so that any
// input, however broken, ends in an event list or a line-numbered error.
#include "programs/headless/script.h"

#include <cctype>
#include <cstdint>

#include "platform/key_codes.h"
#include "platform/virtual/virtual_host.h"
#include "programs/headless/snapshots.h"

namespace korvel {

namespace {

// The index is the number stored in ScriptEvent::button, so the order matters: 0 left, 1 right, 2
// middle.
constexpr const char* button_names[] = {"left", "right", "middle"};

// Far enough for any show, small enough that microseconds never overflow.
constexpr std::int64_t max_time_ms = 1'000'000'000;
constexpr std::size_t max_snapshot_name = 64;

// The sizes are compared first, so the loop can index b with a's length. The casts keep bytes
// above 0x7F from reaching tolower as negative values.
bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view skip_blanks(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  return s;
}

// The next word of s, taken off it; a word starting with # ends the line.
std::string_view next_word(std::string_view& s) {
  s = skip_blanks(s);
  // Emptying s makes every later call on this line return an empty word too. A # inside a word is
  // ordinary: "a#b" is one word.
  if (s.empty() || s.front() == '#') {
    s = {};
    return {};
  }
  std::size_t end = 0;
  while (end < s.size() && !is_blank(s[end])) ++end;
  std::string_view word = s.substr(0, end);
  s.remove_prefix(end);
  return word;
}

// Takes an optional minus, then decimal or 0x digits: "-0x10" gives -16. A bare "0x" keeps base 10
// and fails at the x.
bool parse_integer(std::string_view word, std::int64_t low, std::int64_t high, std::int64_t& out) {
  bool negative = !word.empty() && word.front() == '-';
  if (negative) word.remove_prefix(1);
  int base = 10;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    word.remove_prefix(2);
  }
  // The sign and prefix are gone by now. Twelve hex digits stay below 2^48, so the loop cannot
  // overflow before the range is checked.
  if (word.empty() || word.size() > 12) return false;
  std::int64_t value = 0;
  for (char c : word) {
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : base == 16 && std::isxdigit(static_cast<unsigned char>(c))
                          ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                          : -1;
    if (digit < 0) return false;
    value = value * base + digit;
  }
  // out is written even when the range check fails, so callers use it only after true.
  out = negative ? -value : value;
  return out >= low && out <= high;
}

// The state the read functions share while parse_script goes through the lines; script and error
// refer to its caller's objects. A read function returns false only after fail has set the
// message.
struct Reader {
  Script& script;
  std::string& error;
  int line = 0;
  std::int64_t clock_ms = 0;
  bool ended = false;

  bool fail(const std::string& what) {
    error = "line " + std::to_string(line) + ": " + what;
    return false;
  }
  // The event gets the clock as it stands, so events of one line share a time. As the clock never
  // goes back, the list stays in time order.
  void add(ScriptEvent event) {
    event.at_ms = clock_ms;
    script.events.push_back(std::move(event));
  }
};

// Called once a command has done its work, so on failure its event may already be in the list;
// parse_script then fails as a whole. A trailing comment counts as no words.
bool no_more_words(Reader& r, std::string_view rest, std::string_view command) {
  if (next_word(rest).empty()) return true;
  return r.fail("too many words after '" + std::string(command) + "'");
}

bool read_time(Reader& r, std::string_view word, std::string_view command, std::int64_t& ms) {
  if (word.empty()) return r.fail("'" + std::string(command) + "' needs a time in milliseconds");
  // The minus is refused by itself because "-0" would otherwise parse as 0 and pass the range.
  if (word.front() == '-' || !parse_integer(word, 0, max_time_ms, ms)) {
    return r.fail("bad time '" + std::string(word) + "' (0 to 1000000000 ms)");
  }
  return true;
}

bool read_keys(Reader& r, std::string_view rest) {
  std::string_view name = next_word(rest);
  if (name.empty()) return r.fail("'key' needs a key name");
  // Each key becomes an event of its own at the same clock time, and their order in the list is
  // the order on the line.
  for (; !name.empty(); name = next_word(rest)) {
    const KeyCode code = script_key_code(name);
    if (code == keys::none) return r.fail("unknown key '" + std::string(name) + "'");
    ScriptEvent event;
    event.key = code;
    r.add(event);
  }
  return true;
}

bool read_type(Reader& r, std::string_view rest) {
  // next_word stopped at this blank and left it in rest. Only one goes, so in "type  a" the second
  // blank is typed, and a # is typed as well.
  if (!rest.empty()) rest.remove_prefix(1);  // the one blank after "type"
  if (rest.empty()) return r.fail("'type' needs text");
  for (char c : rest) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E) return r.fail("'type' takes printable ASCII; use 'char'");
    ScriptEvent event;
    event.key = byte;
    r.add(event);
  }
  return true;
}

bool read_char(Reader& r, std::string_view rest) {
  const std::string_view word = next_word(rest);
  std::int64_t code = 0;
  // Decimal and hex both work: 0x82 gives 130. Zero is out of range, as script_key_code returns it
  // for no key.
  if (word.empty() || word.front() == '-' || !parse_integer(word, 1, 255, code)) {
    return r.fail("'char' needs a code from 1 to 255");
  }
  ScriptEvent event;
  event.key = static_cast<KeyCode>(code);
  r.add(event);
  return no_more_words(r, rest, "char");
}

bool read_click(Reader& r, std::string_view rest) {
  const std::string_view word = next_word(rest);
  for (int button = 0; button < 3; ++button) {
    if (!same_word(word, button_names[button])) continue;
    ScriptEvent event;
    event.action = ScriptAction::press;
    event.button = button;
    r.add(event);
    return no_more_words(r, rest, "click");
  }
  return r.fail("'click' needs left, right or middle");
}

bool read_move(Reader& r, std::string_view rest) {
  std::int64_t dx = 0;
  std::int64_t dy = 0;
  const std::string_view x = next_word(rest);
  const std::string_view y = next_word(rest);
  // A missing count is an empty word, which parse_integer refuses, so it gets the same message as
  // a bad one.
  if (!parse_integer(x, -32768, 32767, dx) || !parse_integer(y, -32768, 32767, dy)) {
    return r.fail("'move' needs two mickey counts from -32768 to 32767");
  }
  ScriptEvent event;
  event.action = ScriptAction::motion;
  event.dx = static_cast<int>(dx);
  event.dy = static_cast<int>(dy);
  r.add(event);
  return no_more_words(r, rest, "move");
}

// write_snapshot_files puts this name into a path after the folder. Without a slash or a leading
// dot it stays one visible file name inside that folder.
bool good_snapshot_name(std::string_view name) {
  if (name.empty() || name.size() > max_snapshot_name || name.front() == '.') return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') {
      return false;
    }
  }
  return true;
}

bool read_snap(Reader& r, std::string_view rest) {
  const std::string_view name = next_word(rest);
  if (!good_snapshot_name(name)) {
    return r.fail("'snap' needs a name of letters, digits, '-', '_' and '.'");
  }
  ScriptEvent event;
  event.action = ScriptAction::snapshot;
  event.name = std::string(name);
  r.add(event);
  return no_more_words(r, rest, "snap");
}

bool read_change(Reader& r, std::string_view rest) {
  ScriptEvent event;
  event.action = ScriptAction::file_change;
  // File names are single words, so a path with a blank in it cannot be given here. An absent
  // "from" leaves source empty, while "from" with nothing after it is an error.
  event.name = std::string(next_word(rest));
  if (event.name.empty()) return r.fail("'change' needs a file");
  const std::string_view from = next_word(rest);
  if (!from.empty()) {
    if (!same_word(from, "from")) return r.fail("'change FILE' takes only 'from SOURCE' after it");
    event.source = std::string(next_word(rest));
    if (event.source.empty()) return r.fail("'change FILE from' needs a source file");
  }
  r.add(event);
  return no_more_words(r, rest, "change");
}

bool read_wait(Reader& r, std::string_view rest) {
  std::int64_t ms = 0;
  if (!read_time(r, next_word(rest), "wait", ms)) return false;
  // Both terms are at most max_time_ms, so the sum cannot overflow. The check keeps the clock in
  // the range schedule_script multiplies by 1000.
  if (r.clock_ms + ms > max_time_ms) return r.fail("the script runs past 1000000000 ms");
  r.clock_ms += ms;
  return no_more_words(r, rest, "wait");
}

bool read_end(Reader& r, std::string_view rest) {
  r.script.end_ms = r.clock_ms;
  r.ended = true;
  return no_more_words(r, rest, "end");
}

// "at" is not among these, so a second one on a line, as in "at 5 at 10", is an unknown command.
bool read_command(Reader& r, std::string_view word, std::string_view rest) {
  if (same_word(word, "key")) return read_keys(r, rest);
  if (same_word(word, "type")) return read_type(r, rest);
  if (same_word(word, "char")) return read_char(r, rest);
  if (same_word(word, "click")) return read_click(r, rest);
  if (same_word(word, "move")) return read_move(r, rest);
  if (same_word(word, "snap")) return read_snap(r, rest);
  if (same_word(word, "change")) return read_change(r, rest);
  if (same_word(word, "wait")) return read_wait(r, rest);
  if (same_word(word, "end")) return read_end(r, rest);
  return r.fail("unknown command '" + std::string(word) + "'");
}

bool read_at(Reader& r, std::string_view rest) {
  std::int64_t ms = 0;
  if (!read_time(r, next_word(rest), "at", ms)) return false;
  // An equal time is allowed, so several lines may name the same moment.
  if (ms < r.clock_ms) {
    return r.fail("at " + std::to_string(ms) + " goes back before " + std::to_string(r.clock_ms));
  }
  // The clock moves before the command is read, because add stamps events with it. "at 500" alone
  // just moves the clock.
  r.clock_ms = ms;
  const std::string_view command = next_word(rest);
  return command.empty() || read_command(r, command, rest);
}

bool read_line(Reader& r, std::string_view rest) {
  const std::string_view word = next_word(rest);
  // Checked before ended, so blank lines and comments may still follow "end".
  if (word.empty()) return true;
  if (r.ended) return r.fail("nothing may follow 'end'");
  if (same_word(word, "at")) return read_at(r, rest);
  return read_command(r, word, rest);
}

}  // namespace

KeyCode script_key_code(std::string_view name) {
  for (const keys::KeyName& key : keys::names) {
    if (same_word(name, key.name)) return key.code;
  }
  // Case counts here, unlike in the names: "a" gives 97 and "A" gives 65.
  const bool one_character = name.size() == 1 && name[0] > 0x20 && name[0] < 0x7F;
  return one_character ? static_cast<KeyCode>(name[0]) : 0;
}

bool parse_script(std::string_view text, Script& out, std::string& error) {
  out = Script{};
  error.clear();
  Reader reader{out, error};
  while (!text.empty() || reader.line == 0) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Lines ending in CR LF read the same as those ending in LF; otherwise the CR would stick to
    // the last word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++reader.line;
    if (line.find('\0') != std::string_view::npos) return reader.fail("a zero byte");
    if (!read_line(reader, line)) return false;
  }
  // This counts a final wait too, though it adds no event.
  out.last_ms = reader.clock_ms;
  return true;
}

// Events are handed over in list order, which virtual_snapshot_at keeps for snapshots due at the
// same time.
void schedule_script(const Script& script) {
  for (const ScriptEvent& event : script.events) {
    const std::int64_t at_us = event.at_ms * 1000;
    switch (event.action) {
      case ScriptAction::key:
        virtual_key_at(at_us, event.key);
        break;
      case ScriptAction::motion:
        virtual_mouse_motion_at(at_us, event.dx, event.dy);
        break;
      case ScriptAction::press:
        virtual_mouse_press_at(at_us, event.button);
        break;
      case ScriptAction::snapshot:
        virtual_snapshot_at(at_us, event.name);
        break;
      case ScriptAction::file_change:
        virtual_file_change_at(at_us, event.name, event.source);
        break;
    }
  }
  // Zero is a real end time: a script of just "end" stops at 0, while -1 schedules no stop.
  if (script.end_ms >= 0) virtual_stop_at(script.end_ms * 1000, 0);
}

}  // namespace korvel

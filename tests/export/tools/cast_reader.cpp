/*
 * Reads a recording line by line and keeps what the tests compare. Parser turns each line into a
 * Json tree, then check_header takes the first line and check_event the others, both filling the
 * CastRecord. Reading stops at the first problem, which read_cast reports with its line number.
 * Inside Parser a failure clears ok, which is never set again, so parse_line needs to look at it
 * only once, at the end.
 */
#include "tests/export/tools/cast_reader.h"

#include <cstdlib>
#include <map>

#include "tests/kit/utf8_of.h"

namespace korvel::test {

namespace {

// A JSON value, as far as the checks need one.
struct Json {
  // Null is the default, so a value that could not be read, or a field that is absent, fails every
  // later check for a number or a string.
  enum Kind { null, boolean, number, string, array, object } kind = null;
  double number_value = 0;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> fields;
};

// A recursive descent parser over one line. It refers to the string without copying it, so the
// line must outlive the parser.
struct Parser {
  const std::string& s;
  std::size_t i = 0;
  bool ok = true;

  void blanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  // Consumes c only if it comes next after blanks. A miss leaves ok alone, so callers can use it
  // to try alternatives.
  bool take(char c) {
    blanks();
    if (i < s.size() && s[i] == c) return ++i, true;
    return false;
  }
  // Starts after the opening quote and ends past the closing one.
  std::string string_body() {
    std::string out;
    while (ok && i < s.size() && s[i] != '"') {
      const unsigned char c = static_cast<unsigned char>(s[i++]);
      // JSON wants control characters escaped, so a raw one fails the line.
      if (c < 0x20) ok = false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (i >= s.size()) break;
      const char e = s[i++];
      // The two strings run in parallel: n is at index 5 of plain, and index 5 of meant is the
      // line feed.
      static const std::string plain = "\"\\/bfnrt", meant = "\"\\/\b\f\n\r\t";
      if (plain.find(e) != std::string::npos) {
        out += meant[plain.find(e)];
      } else if (e == 'u' && i + 4 <= s.size()) {
        out += utf8_of(static_cast<char32_t>(std::strtoul(s.substr(i, 4).c_str(), nullptr, 16)));
        i += 4;
      } else {
        ok = false;
      }
    }
    // Running out of input means the closing quote is missing.
    ok = ok && i < s.size();
    ++i;
    return out;
  }
  Json value() {
    Json v;
    blanks();
    if (i >= s.size()) return ok = false, v;
    if (take('"')) {
      v.kind = Json::string;
      v.text = string_body();
    } else if (take('[')) {
      v.kind = Json::array;
      if (!take(']')) {
        // Items are read until no comma follows, then the bracket must close. For [1.0,"o","a" the
        // last take(']') finds nothing and clears ok.
        do v.items.push_back(value());
        while (ok && take(','));
        ok = ok && take(']');
      }
    } else if (take('{')) {
      v.kind = Json::object;
      if (!take('}')) {
        do {
          ok = ok && take('"');
          std::string name = string_body();
          ok = ok && take(':');
          // A name given twice keeps its last value.
          v.fields[name] = value();
        } while (ok && take(','));
        ok = ok && take('}');
      }
    } else {
      v = scalar();
    }
    return v;
  }
  Json scalar() {
    Json v;
    for (const char* word : {"true", "false", "null"}) {
      if (s.compare(i, std::char_traits<char>::length(word), word) == 0) {
        i += std::char_traits<char>::length(word);
        v.kind = word[0] == 'n' ? Json::null : Json::boolean;
        return v;
      }
    }
    char* end = nullptr;
    v.number_value = std::strtod(s.c_str() + i, &end);
    // strtod leaves end at the start when it finds no number, which is how an unknown word is
    // refused.
    ok = ok && end != s.c_str() + i;
    i = static_cast<std::size_t>(end - s.c_str());
    v.kind = Json::number;
    return v;
  }
};

bool parse_line(const std::string& line, Json& out) {
  Parser p{line};
  out = p.value();
  p.blanks();
  // The whole line must be used up: in [1.0,"o","a"] x the value parses, but the x remains.
  return p.ok && p.i == line.size();
}

bool whole_number(const Json& v, int low) {
  // The cast drops any fraction, so 80.5 becomes 80 and no longer compares equal.
  return v.kind == Json::number && v.number_value >= low &&
         v.number_value == static_cast<int>(v.number_value);
}

std::string check_header(const Json& h, CastRecord& cast) {
  if (h.kind != Json::object) return "the header is not an object";
  auto field = [&](const char* name) {
    auto at = h.fields.find(name);
    return at == h.fields.end() ? Json{} : at->second;
  };
  if (!whole_number(field("version"), 2) || field("version").number_value != 2)
    return "version is not 2";
  if (!whole_number(field("width"), 1) || !whole_number(field("height"), 1))
    return "width and height must be positive whole numbers";
  cast.width = static_cast<int>(field("width").number_value);
  cast.height = static_cast<int>(field("height").number_value);
  return "";
}

std::string check_event(const Json& e, CastRecord& cast) {
  if (e.kind != Json::array || e.items.size() != 3) return "an event is not [time, code, data]";
  const Json &time = e.items[0], &code = e.items[1], &data = e.items[2];
  if (time.kind != Json::number || time.number_value < 0) return "the time is not a number >= 0";
  // Equal times pass; only a smaller one goes back. An event is stored after all its checks, so
  // back() is the last one accepted.
  if (!cast.events.empty() && time.number_value < cast.events.back().at) return "time goes back";
  if (code.kind != Json::string || code.text.size() != 1 ||
      std::string("oimr").find(code.text[0]) == std::string::npos) {
    return "the code is not one of o, i, m, r";
  }
  if (data.kind != Json::string) return "the data is not a string";
  cast.events.push_back({time.number_value, code.text[0], data.text});
  return "";
}

}  // namespace

bool read_cast(const std::string& text, CastRecord& cast, std::string& error) {
  cast = CastRecord{};
  std::size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // Without a final line feed, start ends beyond the text, which also stops the loop.
    start = end + 1;
    Json value;
    std::string problem = parse_line(line, value) ? "" : "not one JSON value";
    if (problem.empty())
      problem = number == 1 ? check_header(value, cast) : check_event(value, cast);
    if (!problem.empty()) {
      error = "line " + std::to_string(number) + ": " + problem;
      return false;
    }
  }
  // check_header accepts no width below 1, so 0 here means that no line was read at all.
  if (cast.width == 0) error = "no header";
  return cast.width != 0;
}

}  // namespace korvel::test

/*
 * Turns the raw bytes of slide files into a list of problem sentences. A text file is reduced by
 * as_text, then taken apart by number and line reads that share one advancing position. The
 * geometry, line and last-line checks work on the result and append to one vector instead of
 * stopping at the first problem. The cell count, the carried colour and the last-line check all
 * rely on skip_escape for the length of a colour escape. check_deck sits on top, picking the check
 * by suffix and prefixing what it returns.
 */
#include "tools/deck_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace korvel::deck {

namespace {

constexpr char esc = 0x1B;

// The file as a text-mode read delivers it.
std::string as_text(std::string_view bytes) {
  std::string text;
  for (char byte : bytes) {
    // Ctrl-Z ends the text even when bytes follow it. Dropping CR turns a CR LF pair into one LF,
    // so line lengths counted later include a single byte for the line end.
    if (byte == 0x1A) break;
    if (byte != '\r') text += byte;
  }
  return text;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One "%d": blanks, a sign, digits. Keeps huge values from overflowing.
bool read_number(std::string_view text, std::size_t& at, int& value) {
  while (at < text.size() && is_blank(text[at])) ++at;
  bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  std::size_t first = at;
  long long number = 0;
  while (at < text.size() && is_digit(text[at])) {
    // The cap of 2^40 lies beyond the int range yet leaves room for another times ten, so the
    // remaining digits are consumed without overflow. 99999999999999 stops at 1099511627776 and is
    // then clamped to 2147483647.
    number = std::min(number * 10 + (text[at++] - '0'), 1LL << 40);
  }
  if (at == first) return false;
  value = static_cast<int>(std::clamp(negative ? -number : number, -(1LL << 31), (1LL << 31) - 1));
  return true;
}

// One read of at most `limit` bytes that stops after a line feed.
std::string read_line(std::string_view text, std::size_t& at, std::size_t limit) {
  std::size_t end = std::min(text.size(), at + limit);
  std::size_t feed = text.find('\n', at);
  // With a limit of 80, 79 bytes and their LF come back as one line; 80 bytes before the LF come
  // back without it, and the LF becomes the next line by itself.
  if (feed != std::string_view::npos && feed < end) end = feed + 1;
  std::string line(text.substr(at, end - at));
  at = end;
  return line;
}

// The end of an escape sequence that starts at `at`, by the show's grammar.
std::size_t skip_escape(std::string_view line, std::size_t at) {
  auto here = [&](std::size_t i) { return i < line.size() ? line[i] : '\0'; };
  ++at;
  // Each round takes '[' or ';' and one parameter character, plus a second after 3 or 4. ESC[1;33m
  // takes '1', '33' and the 'm', 7 bytes in all. In ESC[10m the 0 fits nowhere, so the escape ends
  // before it and "0m" counts as text.
  while (here(at) == '[' || here(at) == ';') {
    ++at;
    char parameter = here(at);
    if (parameter == '\0') break;
    ++at;
    if ((parameter == '3' || parameter == '4') && here(at) != '\0') ++at;
    if (here(at) != ';') break;
  }
  if (here(at) == 'm' || here(at) == 'M') ++at;
  return at;
}

std::string numbered(int index, const std::string& what) {
  return "line " + std::to_string(index + 1) + " of the text " + what;
}

void check_geometry(const int* h, std::vector<std::string>& problems) {
  int page_lines = h[0], width = h[1], top = h[2], left = h[3];
  if (page_lines < 1) problems.push_back("page_lines is below 1");
  if (width < 1 || width > 80) problems.push_back("line_width is not 1 to 80");
  if (top < 1 || left < 1) problems.push_back("the window starts off the screen");
  // The label sits on the row after the window's last: top 5 with 20 lines puts it on row 25, with
  // 21 lines on row 26.
  if (top + page_lines > 25) problems.push_back("the page label falls below row 25");
  if (left + width - 1 > 80) problems.push_back("the window passes column 80");
  if (h[4] < 0 || h[4] > 255) problems.push_back("default_attr is not a byte");
  if (h[5] != 0 && h[5] != 1) problems.push_back("bright_background is not 0 or 1");
  if (h[6] != 0) problems.push_back("reserved is not 0");
}

// A line may go on in the colour of the line before it when that line ends
// in an escape: the author meant the colour to carry on.
bool hands_on_colour(const TextFileInfo& info, int index) {
  if (index == 0) return false;
  std::string_view before = info.lines[index - 1];
  if (before.ends_with('\n')) before.remove_suffix(1);
  std::size_t last = before.rfind(esc);
  // The last escape must reach the end of the line once its LF is off; with one character behind
  // it the colour is not taken as handed on.
  return last != std::string_view::npos && skip_escape(before, last) == before.size();
}

void check_line(const TextFileInfo& info, int index, std::vector<std::string>& problems) {
  const std::string& line = info.lines[index];
  // Length 80 with no LF at its end is what read_line leaves when a line has too many bytes for
  // one read. The remainder is checked as a line of its own.
  if (line.size() == longest_read && line.back() != '\n') {
    problems.push_back(numbered(index, "is longer than 79 bytes and will be split"));
  }
  if (visible_cells(line) > info.header[1]) {
    problems.push_back(numbered(index, "is wider than the window"));
  }
  if ((line.empty() || line[0] != esc) && !hands_on_colour(info, index)) {
    problems.push_back(numbered(index, "does not start with a colour escape"));
  }
}

// A text no longer than a page loses its last line to an empty row.
void check_short_text(const TextFileInfo& info, std::vector<std::string>& problems) {
  int count = static_cast<int>(info.lines.size());
  if (count == 0 || count > info.header[0]) return;
  const std::string& last = info.lines.back();
  std::string shown;
  for (std::size_t at = 0; at < last.size();) {
    if (last[at] == esc) {
      at = skip_escape(last, at);
    } else {
      shown += last[at++];
    }
  }
  if (shown.find_first_not_of(" \t\n") != std::string::npos) {
    problems.push_back("the last line of a text no longer than a page is never shown");
  }
}

std::string read_file(const std::filesystem::path& path) {
  // Binary mode keeps CR and Ctrl-Z in place, so the size check counts real bytes. A file that
  // cannot be opened yields an empty string, which then fails its check.
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool is_upper_case(const std::string& name) {
  return std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

bool read_text_file(std::string_view bytes, TextFileInfo& info) {
  info = TextFileInfo{};
  std::string text = as_text(bytes);
  std::size_t at = 0;
  for (int i = 0; i < 7; ++i) {
    // The comma must follow the digits directly, while read_number skips blanks before a number:
    // "4, 5" is accepted, "4 ,5" is not.
    if (i > 0 && (at >= text.size() || text[at++] != ',')) return false;
    if (!read_number(text, at, info.header[i])) return false;
  }
  info.header_rest = read_line(text, at, 9);
  while (at < text.size() && info.lines.size() < 3999) {
    info.lines.push_back(read_line(text, at, longest_read));
  }
  return true;
}

int visible_cells(std::string_view line) {
  int cells = 0;
  for (std::size_t at = 0; at < line.size();) {
    char byte = line[at];
    if (byte == esc) {
      at = skip_escape(line, at);
      continue;
    }
    if (byte == '\n' || byte == '\r' || byte == '\0') break;
    ++cells;
    ++at;
  }
  return cells;
}

std::vector<std::string> check_text_file(std::string_view bytes) {
  TextFileInfo info;
  if (!read_text_file(bytes, info)) return {"the header is not seven comma-separated numbers"};
  std::vector<std::string> problems;
  if (info.header_rest.empty() || info.header_rest.back() != '\n') {
    problems.push_back("the header line goes on for 9 bytes or more after its numbers");
  }
  check_geometry(info.header, problems);
  for (int i = 0; i < static_cast<int>(info.lines.size()); ++i) check_line(info, i, problems);
  check_short_text(info, problems);
  return problems;
}

std::vector<std::string> check_background_file(std::string_view bytes) {
  std::vector<std::string> problems;
  if (bytes.size() != background_file_size) {
    problems.push_back("it holds " + std::to_string(bytes.size()) + " bytes, not 4007");
  }
  // Starting from the length keeps the loop from reading past the end of a short file.
  bool marked = bytes.size() >= 7;
  for (std::size_t i = 0; marked && i < 7; ++i) {
    // char may be signed, and 0xFD would then compare as -3 without the cast.
    marked = static_cast<unsigned char>(bytes[i]) == bsave_header[i];
  }
  if (!marked) {
    problems.push_back("it does not start with the screen-image header FD 00 B8 00 00 A0 0F");
  }
  return problems;
}

std::vector<std::string> check_deck(const std::string& directory) {
  namespace fs = std::filesystem;
  // The set sorts the names, so the report does not depend on the order in which the directory
  // lists them.
  std::set<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    std::string name = entry.path().filename().string();
    // The match is case-sensitive: a ".deb" file is passed over, and its ".DET" is then reported
    // as lacking a partner.
    if (name.ends_with(".DEB") || name.ends_with(".DET")) names.insert(name);
  }
  if (error) return {directory + ": " + error.message()};
  if (names.empty()) return {directory + ": no slides"};
  std::vector<std::string> problems;
  for (const std::string& name : names) {
    std::string base = name.substr(0, name.size() - 4);
    bool background = name.ends_with(".DEB");
    std::string partner = base + (background ? ".DET" : ".DEB");
    if (!names.contains(partner)) problems.push_back(name + ": " + partner + " is missing");
    if (!is_upper_case(name)) problems.push_back(name + ": the name is not upper case");
    std::string bytes = read_file(fs::path(directory) / name);
    auto found = background ? check_background_file(bytes) : check_text_file(bytes);
    for (const std::string& problem : found) problems.push_back(name + ": " + problem);
  }
  return problems;
}

}  // namespace korvel::deck

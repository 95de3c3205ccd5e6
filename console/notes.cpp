#include "console/notes.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cwchar>

#include "platform/pc.h"
#include "text/utf8.h"

namespace korvel {

namespace {

constexpr char32_t replacement = 0xFFFD;

bool is_unsafe(char32_t c) {
  return (c < 0x20 && c != '\n' && c != '\t') || (c >= 0x7F && c < 0xA0) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
}

// One character from bytes at *at, which it moves on; ill-formed input
// gives U+FFFD for what one character's worth of it takes.
char32_t next_code_point(std::string_view bytes, std::size_t* at) {
  const Utf8Char c = decode_utf8(bytes.substr(*at));
  *at += c.length;
  return c.valid ? c.code : replacement;
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string stem_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // A leading dot belongs to the name, so ".hidden" stays whole, while "a.b.c" becomes "a.b".
  if (dot != std::string::npos && dot != 0) name.resize(dot);
  return name;
}

// A regular file only, through the loaders' own read: a FIFO or a device
// among the slides must never make the console wait.
std::string read_regular(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  // Every status but ok counts as having no notes.
  if (read_file(path.c_str(), notes_limit, -1, bytes) != FileStatus::ok) return {};
  return std::string(bytes.begin(), bytes.end());
}

// Where the line that starts at `start` ends, at most `width` cells on.
std::size_t line_end(const std::u32string& text, std::size_t start, int width, std::size_t* next) {
  std::size_t at = start, last_blank = std::u32string::npos;
  int used = 0;
  while (at < text.size() && text[at] != '\n') {
    const int w = cell_width(text[at]);
    if (used + w > width) break;
    if (text[at] == ' ') last_blank = at;
    used += w;
    ++at;
  }
  if (at >= text.size() || text[at] == '\n') {
    *next = at + 1;
    return at;
  }
  // A blank at the very start does not count as a break, since the line would come out empty.
  if (last_blank != std::u32string::npos && last_blank > start) {
    *next = last_blank + 1;
    return last_blank;
  }
  *next = at == start ? at + 1 : at;  // a character wider than the line
  // Takes at least one character even when it is too wide, because wrap_text would otherwise stay
  // at the same place forever.
  return at == start ? at + 1 : at;
}

}  // namespace

std::string notes_path_for(const std::string& background_path) {
  const std::string folder = directory_of(background_path);
  const std::string wanted = stem_of(background_path) + ".NOTES";
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (const dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, wanted.c_str()) != 0) continue;
    // Copies the name out now, as the next readdir may overwrite the entry. Among names that
    // differ just in case, the last one read stays.
    found = folder + "/" + entry->d_name;
    if (wanted == entry->d_name) break;  // the exact name wins over other cases
  }
  closedir(dir);
  return found;
}

std::u32string read_notes(const std::string& background_path) {
  const std::string path = notes_path_for(background_path);
  return path.empty() ? std::u32string{} : safe_text(read_regular(path));
}

std::u32string safe_text(std::string_view bytes) {
  std::u32string text;
  std::size_t at = 0;
  while (at < bytes.size()) {
    char32_t c = next_code_point(bytes, &at);
    // Dropping it makes CR LF a plain line end.
    if (c == '\r') continue;
    if (c == '\t') c = ' ';
    // The line end is exempt from the width test, since cell_width gives -1 for it as for other
    // control characters.
    if (is_unsafe(c) || (c != '\n' && cell_width(c) < 0)) c = replacement;
    text += c;
  }
  return text;
}

std::vector<std::u32string> wrap_text(const std::u32string& text, int width) {
  std::vector<std::u32string> lines;
  if (width < 1) return lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t next = 0;
    const std::size_t end = line_end(text, start, width, &next);
    lines.push_back(text.substr(start, end - start));
    start = next;
  }
  return lines;
}

// The widths of the UTF-8 C locale, whatever locale the user runs in: the
// console always writes UTF-8.
int cell_width(char32_t c) {
  if (c < 0x7F) return c < 0x20 ? -1 : 1;
  // Made once and kept for the life of the process. Without that locale each character beyond
  // ASCII counts as one cell.
  static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 == static_cast<locale_t>(0)) return 1;
  // uselocale changes the calling thread alone, and the earlier locale is put back right after the
  // lookup.
  const locale_t saved = uselocale(utf8);
  const int width = wcwidth(static_cast<wchar_t>(c));
  uselocale(saved);
  return width;
}

std::u32string cut_to_width(const std::u32string& text, int width) {
  int used = 0;
  std::size_t at = 0;
  // A character of no width still passes when the row is full, so a combining mark stays with its
  // base. A two-cell character with one cell left stops the cut short of the width.
  while (at < text.size() && used + std::max(cell_width(text[at]), 0) <= width) {
    used += std::max(cell_width(text[at]), 0);
    ++at;
  }
  return text.substr(0, at);
}

std::string to_utf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) append_utf8(out, c);
  return out;
}

}  // namespace korvel

#include "show/collect.h"

#include <algorithm>
#include <vector>

#include "platform/pc.h"

namespace korvel {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::string with_slashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// The directory a split path lives in, as the file system reads it. A drive
// prefix has no meaning here, so "X:" is just the name of a directory.
std::string directory_text(const PathParts& parts) {
  // The slash added below matters for a bare drive: "C:foo" splits into "C:" and no directory, and
  // is looked up as "foo" in "C:/".
  std::string dir = with_slashes(parts.drive + parts.directory);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool same_letters(const std::string& a, const std::string& b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

PathParts split_path(const std::string& path) {
  PathParts parts;
  std::size_t start = 0;
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    parts.drive = path.substr(0, 2);
    start = 2;
  }
  std::size_t name_start = start;
  for (std::size_t i = start; i < path.size(); ++i) {
    if (is_separator(path[i])) name_start = i + 1;
  }
  parts.directory = path.substr(start, name_start - start);
  std::string name = path.substr(name_start);
  std::size_t dot = name.rfind('.');
  // A name without a dot is all base and has an empty extension; "a.b.c" gives "a.b" and ".c".
  if (dot == std::string::npos) dot = name.size();
  parts.base = name.substr(0, dot);
  parts.extension = name.substr(dot);
  return parts;
}

std::string search_pattern_for(const std::string& pattern) {
  std::size_t first = pattern.find_first_not_of(" \t");
  PathParts parts = split_path(first == std::string::npos ? "" : pattern.substr(first));
  return with_slashes(parts.drive + parts.directory + parts.base + ".DEB");
}

namespace {

// Hands each match of the pattern to `take` in name order until `full` says
// no more is wanted.
template <typename Full, typename Take>
CollectResult for_each_match(const std::string& pattern, Full full, Take take) {
  std::string search = search_pattern_for(pattern);
  if (search.size() > max_path_length) return CollectResult::too_long;
  PathParts parts = split_path(search);
  std::string dir = directory_text(parts);
  for (const std::string& name : find_files(dir, parts.base + ".DEB")) {
    if (full()) break;
    std::string path = dir + name;
    if (path.size() > max_path_length) return CollectResult::too_long;
    take(std::move(path));
  }
  return CollectResult::ok;
}

}  // namespace

CollectResult collect_pattern(const std::string& pattern, ShowList& list) {
  return for_each_match(
      pattern, [&] { return list.count >= show_list_capacity; },
      [&](std::string path) { list.entries[list.count++] = std::move(path); });
}

CollectResult collect_every_match(const std::string& pattern, std::vector<std::string>& matches) {
  return for_each_match(
      pattern, [] { return false; }, [&](std::string path) { matches.push_back(std::move(path)); });
}

std::string text_path_for(const std::string& background_path) {
  // A list entry is already a file system path: its directory is all of it
  // through the last `/`, whatever its first two characters are.
  PathParts parts = split_path("./" + background_path);
  // Takes off the "./" put in front, which kept a directory or name starting with "C:" from being
  // split off as a drive.
  std::string dir = parts.directory.substr(2);
  std::string exact = dir + parts.base + ".DET";
  if (is_regular_file(exact.c_str())) return exact;
  std::string lower = dir + parts.base + ".det";
  if (is_regular_file(lower.c_str())) return lower;
  std::string wanted = parts.base + ".DET";
  for (const std::string& name : find_files(dir, wanted)) {
    // The base goes to find_files as a pattern, so a `*` or `?` that is really part of the name
    // could match other files; this lets through only a difference in case.
    if (same_letters(name, wanted)) return dir + name;
  }
  return exact;
}

}  // namespace korvel

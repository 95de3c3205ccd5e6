/*
 * Loads a script in two steps, a capped read into memory and then the parse, so an unreadable
 * file, an oversized one and a faulty script give different results.
 */
#include "programs/headless/script_file.h"

#include <cstdio>

namespace korvel {

namespace {

// At most one byte beyond the limit is read: enough to know it is too long.
ScriptFileResult read_bounded(const std::string& path, std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return ScriptFileResult::unreadable;
  char buffer[4096];
  std::size_t count = 0;
  while (text.size() <= max_script_bytes) {
    // At least 1 here, as the loop condition keeps text within the limit.
    const std::size_t room = max_script_bytes + 1 - text.size();
    count = std::fread(buffer, 1, room < sizeof buffer ? room : sizeof buffer, file);
    if (count == 0) break;
    text.append(buffer, count);
  }
  // A count of zero means end of file or an error, and only the stream can tell which, so ask
  // before closing it.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return ScriptFileResult::unreadable;
  return text.size() > max_script_bytes ? ScriptFileResult::too_large : ScriptFileResult::ok;
}

}  // namespace

ScriptFileResult load_script_file(const std::string& path, Script& out, std::string& error) {
  std::string text;
  const ScriptFileResult read = read_bounded(path, text);
  if (read != ScriptFileResult::ok) return read;
  return parse_script(text, out, error) ? ScriptFileResult::ok : ScriptFileResult::bad;
}

}  // namespace korvel

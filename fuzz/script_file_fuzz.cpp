// Headless script files of any content: reading the file gives what reading
// its bytes gives, and the parser's message names its line and, shown as
// the program shows it, prints as text whatever the script holds. A file without end is refused at
// the limit without reading it all.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/checks.h"
#include "programs/headless/script.h"
#include "programs/headless/script_file.h"
#include "text/shown_safely.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Script script;
  std::string error;
  check(load_script_file("/dev/zero", script, error) == ScriptFileResult::too_large,
        "an endless script was not refused at the limit");
  check(load_script_file("/nonexistent/script", script, error) == ScriptFileResult::unreadable,
        "a missing script read as something");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::write_scratch_file("script-file-fuzz", data, size);
  Script from_file, from_bytes;
  std::string file_error, bytes_error;
  const ScriptFileResult result = load_script_file(path, from_file, file_error);
  unlink(path.c_str());
  const bool parsed = parse_script(std::string_view(reinterpret_cast<const char*>(data), size),
                                   from_bytes, bytes_error);
  check(result == (parsed ? ScriptFileResult::ok : ScriptFileResult::bad),
        "the file and its bytes read differently");
  if (!parsed) {
    check(file_error == bytes_error, "the file's error differs from the bytes' error");
    check(file_error.rfind("line ", 0) == 0, "an error without its line");
    // The parser quotes the script's words as they are; the program shows
    // its message as korvel-headless does.
    const std::string shown = shown_safely(file_error, 2 * shown_value_limit);
    check(fuzz::only_printable(shown), "an error that acts on the terminal");
    check(shown.size() <= 2 * shown_value_limit + 3, "an error longer than a line or two");
    return 0;
  }
  check(from_file == from_bytes, "the file's events differ from the bytes' events");
  return 0;
}

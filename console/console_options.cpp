#include "console/console_options.h"

namespace korvel {

const std::vector<OptionRow<ConsoleOptions>>& console_option_rows() {
  // Only --help and --version, which every program takes.
  static const std::vector<OptionRow<ConsoleOptions>> rows;
  return rows;
}

std::string console_usage() {
  return usage_text({"korvel-console", "[OPTION]... SOCKET",
                     "Show the presenter's view of the show started with `korvel --console "
                     "SOCKET`:\n"
                     "the slide, the next slide, the page, the speaker notes (NAME.NOTES), the "
                     "time.\n"
                     "F5, F6, PgUp, PgDn, Home, End and F9 act on the show; q leaves the console.\n"
                     "SOCKET is a path, or a name in $XDG_RUNTIME_DIR.\n",
                     ""},
                    console_option_rows());
}

ParseResult parse_console_options(int argc, const char* const* argv, ConsoleOptions& options,
                                  std::string* error) {
  const ParseResult result =
      parse_command_line(argc, argv, console_option_rows(), options, &options.words, error);
  if (result != ParseResult::run || options.words.size() == 1) return result;
  *error = options.words.empty() ? "give the SOCKET of a show" : "give one SOCKET, not more";
  return ParseResult::error;
}

}  // namespace korvel

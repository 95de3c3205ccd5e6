/*
 * Turns the command line into a ConsoleOptions through one table of rows, which serves both the
 * parser and the usage text, so an option added there reaches both. Words that are not options
 * gather in options.words, whose number is checked once the parser is done.
 */
#include "console/console_options.h"

namespace korvel {

const std::vector<OptionRow<ConsoleOptions>>& console_option_rows() {
  static const std::vector<OptionRow<ConsoleOptions>> rows = {
      {{"duration", "MINUTES",
        "the talk's length: the time left is shown, yellow in its\n"
        "last two minutes and red once it is over (1 to 1440)"},
       [](ConsoleOptions& o, const std::string& v) {
         std::uint64_t minutes = 0;
         // Zero is refused although parse_decimal's limit lets it by, since a duration_minutes of
         // 0 already means that no length was given.
         if (!parse_decimal(v, 1440, &minutes) || minutes == 0) return false;
         o.duration_minutes = static_cast<int>(minutes);
         return true;
       }},
  };
  return rows;
}

std::string console_usage() {
  return usage_text({"korvel-console", "[OPTION]... SOCKET",
                     "Show the presenter's view of the show started with `korvel --console "
                     "SOCKET`:\n"
                     "the slide, the next slide, the page, the speaker notes (NAME.NOTES), the "
                     "time.\n"
                     "F5, F6, PgUp, PgDn, Home, End and F9 act on the show; a slide's number and\n"
                     "Enter go to it, g lists the slides to choose from; q leaves the console.\n"
                     "SOCKET is a path, or a name in $XDG_RUNTIME_DIR.\n",
                     ""},
                    console_option_rows());
}

ParseResult parse_console_options(int argc, const char* const* argv, ConsoleOptions& options,
                                  std::string* error) {
  const ParseResult result =
      parse_command_line(argc, argv, console_option_rows(), options, &options.words, error);
  // A result other than run goes back untouched, so the count of words cannot replace an error the
  // parser has already written.
  if (result != ParseResult::run || options.words.size() == 1) return result;
  *error = options.words.empty() ? "give the SOCKET of a show" : "give one SOCKET, not more";
  return ParseResult::error;
}

}  // namespace korvel

// korvel-console's command line: its options, as a table beside its main.
#pragma once

#include <string>
#include <vector>

#include "command_line/options.h"

namespace korvel {

struct ConsoleOptions {
  std::vector<std::string> words;  // the SOCKET, when the line is right
  int duration_minutes = 0;        // --duration; 0: none
};

const std::vector<OptionRow<ConsoleOptions>>& console_option_rows();
std::string console_usage();

// On error, *error holds one line; a line without exactly one SOCKET is one.
ParseResult parse_console_options(int argc, const char* const* argv, ConsoleOptions& options,
                                  std::string* error);

}  // namespace korvel

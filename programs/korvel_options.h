// korvel's command line: its options, as a table beside its main.
#pragma once

#include <string>
#include <vector>

#include "command_line/options.h"
#include "platform/color_depth.h"
#include "show/program.h"

namespace korvel {

struct KorvelOptions {
  ShowStart show;
  bool mouse = true;
  ColorDepth colors = ColorDepth::automatic;
  Charset charset = Charset::automatic;  // automatic: the locale's
  bool force = false;                    // show even on a terminal that cannot place the cursor
  bool has_printer = false;
  std::string printer;
  std::string console;  // the presenter console's socket
  std::string record;   // the asciicast file the show is recorded into ("-": stdout)
  // The publisher endpoint the screens are posted to, and at most how many
  // messages a second.
  std::string broadcast;
  int broadcast_rate = 10;
};

const std::vector<OptionRow<KorvelOptions>>& korvel_option_rows();
std::string korvel_usage();

// The words go to options.show.patterns. On error, *error holds one line.
ParseResult parse_korvel_options(int argc, const char* const* argv, KorvelOptions& options,
                                 std::string* error);

}  // namespace korvel

// korvel-headless's command line: its options, as a table beside its main.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "command_line/options.h"
#include "show/program.h"

namespace korvel {

struct HeadlessOptions {
  ShowStart show;
  bool mouse = true;
  bool has_printer = false;
  std::string printer;
  std::string script;
  std::string snapshots;
  bool has_limit = false;
  std::int64_t limit_ms = 0;
  bool has_start = false;
  std::int64_t start_seconds = 0;  // virtual time of day
  bool has_shell_time = false;
  std::int64_t shell_time_ms = 0;  // how long F2's stand-in interpreter runs
  // Exports: --export (a name of export_kinds), --output, --pages,
  // --font-width, and the file kinds of --snapshots.
  std::string export_kind;
  std::string output;
  bool all_pages = false;
  int font_width = 8;
  std::string snapshot_formats = "cells,txt";
  // How long each screen of a walked cast stands in it (--stand).
  bool has_stand = false;
  std::int64_t stand_ms = 3000;
};

const std::vector<OptionRow<HeadlessOptions>>& headless_option_rows();
std::string headless_usage();

// The words go to options.show.patterns. On error, *error holds one line.
ParseResult parse_headless_options(int argc, const char* const* argv, HeadlessOptions& options,
                                   std::string* error);

}  // namespace korvel

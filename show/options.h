// The command line of both programs: GNU-style options before the patterns.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/color_depth.h"

namespace korvel {

// Which program reads the command line: each takes only its own options.
enum class ProgramKind { terminal, headless };

struct ProgramOptions {
  const char* program_name = "korvel";
  std::vector<std::string> patterns;
  bool has_seed = false;
  std::uint32_t seed = 0;
  bool mouse = true;
  ColorDepth colors = ColorDepth::automatic;
  Charset charset = Charset::automatic;  // automatic: the locale's
  bool force = false;                    // show even on a terminal that cannot place the cursor
  bool has_printer = false;
  std::string printer;
  std::string console;  // korvel only: the presenter console's socket
  // korvel only: the publisher endpoint the screens are posted to, and at
  // most how many messages a second.
  std::string broadcast;
  int broadcast_rate = 10;
  // korvel-headless only.
  std::string script;
  std::string snapshots;
  bool has_limit = false;
  std::int64_t limit_ms = 0;
  bool has_start = false;
  std::int64_t start_seconds = 0;  // virtual time of day
  bool has_shell_time = false;
  std::int64_t shell_time_ms = 0;  // how long F2's stand-in interpreter runs
  // korvel-headless exports: --export png|html|cast, --output, --pages,
  // --font-width, and the file kinds of --snapshots.
  std::string export_kind;
  std::string output;
  bool all_pages = false;
  int font_width = 8;
  std::string snapshot_formats = "cells,txt";
  // korvel only: the asciicast file a live show is recorded into ("-": stdout).
  std::string record;
  // Where the typed pattern is read from when none is given.
  std::FILE* input = stdin;
};

enum class ParseResult { run, help, version, error };

// On error, *error holds a one-line description (without the program name).
ParseResult parse_options(int argc, const char* const* argv, ProgramKind kind,
                          ProgramOptions& options, std::string* error);

std::string usage_text(ProgramKind kind);
std::string version_text(ProgramKind kind);

// Parses, and answers --help, --version and errors itself. Returns true when
// the program should go on; otherwise *exit_status is what it ends with.
bool parse_or_answer(int argc, const char* const* argv, ProgramKind kind, ProgramOptions& options,
                     int* exit_status);

}  // namespace korvel

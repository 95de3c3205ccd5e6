#include "show/options.h"

#include <cstring>

#ifndef KORVEL_VERSION
#define KORVEL_VERSION "unknown"
#endif

namespace korvel {

namespace {

enum class OptionId {
  help,
  version,
  seed,
  no_mouse,
  colors,
  printer,
  script,
  snapshots,
  limit,
  start,
  console
};

struct OptionRow {
  const char* name;
  OptionId id;
  bool takes_value;
  bool terminal;  // korvel takes it
  bool headless;  // korvel-headless takes it
};

constexpr OptionRow option_table[] = {
    {"help", OptionId::help, false, true, true},
    {"version", OptionId::version, false, true, true},
    {"seed", OptionId::seed, true, true, true},
    {"no-mouse", OptionId::no_mouse, false, true, true},
    {"colors", OptionId::colors, true, true, false},
    {"printer", OptionId::printer, true, true, true},
    {"script", OptionId::script, true, false, true},
    {"snapshots", OptionId::snapshots, true, false, true},
    {"limit", OptionId::limit, true, false, true},
    {"start", OptionId::start, true, false, true},
    {"console", OptionId::console, true, true, false},
};

const OptionRow* find_option(const std::string& name, ProgramKind kind) {
  for (const OptionRow& row : option_table) {
    bool offered = kind == ProgramKind::terminal ? row.terminal : row.headless;
    if (offered && name == row.name) return &row;
  }
  return nullptr;
}

// Decimal digits only, at most max.
bool parse_number(const std::string& text, std::uint64_t max, std::uint64_t* out) {
  if (text.empty() || text.size() > 19) return false;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > max) return false;
  *out = value;
  return true;
}

bool parse_colors(const std::string& text, ColorDepth* out) {
  struct Name {
    const char* text;
    ColorDepth depth;
  };
  static constexpr Name names[] = {{"auto", ColorDepth::automatic},
                                   {"24bit", ColorDepth::truecolor},
                                   {"256", ColorDepth::palette256},
                                   {"16", ColorDepth::basic16}};
  for (const Name& name : names) {
    if (text == name.text) {
      *out = name.depth;
      return true;
    }
  }
  return false;
}

// HH:MM:SS, two digits each.
bool parse_time_of_day(const std::string& text, std::int64_t* seconds) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  std::uint64_t h = 0, m = 0, s = 0;
  if (!parse_number(text.substr(0, 2), 23, &h) || !parse_number(text.substr(3, 2), 59, &m) ||
      !parse_number(text.substr(6, 2), 59, &s)) {
    return false;
  }
  *seconds = static_cast<std::int64_t>(h * 3600 + m * 60 + s);
  return true;
}

constexpr std::uint64_t max_limit_ms = 1000ULL * 1000 * 1000 * 1000;

bool set_number(const std::string& text, std::uint64_t max, bool* has, std::uint64_t* out) {
  *has = parse_number(text, max, out);
  return *has;
}

bool set_text(const std::string& text, std::string* field) {
  *field = text;
  return !text.empty();
}

bool apply_value(OptionId id, const std::string& value, ProgramOptions& options) {
  std::uint64_t number = 0;
  switch (id) {
    case OptionId::seed:
      if (!set_number(value, 0xFFFFFFFFULL, &options.has_seed, &number)) return false;
      options.seed = static_cast<std::uint32_t>(number);
      return true;
    case OptionId::limit:
      if (!set_number(value, max_limit_ms, &options.has_limit, &number)) return false;
      options.limit_ms = static_cast<std::int64_t>(number);
      return true;
    case OptionId::colors:
      return parse_colors(value, &options.colors);
    case OptionId::printer:
      options.has_printer = true;
      return set_text(value, &options.printer);
    case OptionId::script:
      return set_text(value, &options.script);
    case OptionId::snapshots:
      return set_text(value, &options.snapshots);
    case OptionId::console:
      return set_text(value, &options.console);
    case OptionId::start:
      options.has_start = true;
      return parse_time_of_day(value, &options.start_seconds);
    default:
      return false;
  }
}

struct LongOption {
  std::string name;
  std::string value;
  bool has_value = false;
};

LongOption split_long_option(const char* arg) {
  LongOption option;
  option.name = arg + 2;
  std::size_t equals = option.name.find('=');
  if (equals != std::string::npos) {
    option.value = option.name.substr(equals + 1);
    option.name.resize(equals);
    option.has_value = true;
  }
  return option;
}

// An option without a value: --help, --version or --no-mouse.
ParseResult apply_flag(const OptionRow& row, const LongOption& option, ProgramOptions& options,
                       std::string* error) {
  if (option.has_value) {
    *error = "option '--" + option.name + "' takes no value";
    return ParseResult::error;
  }
  if (row.id == OptionId::help) return ParseResult::help;
  if (row.id == OptionId::version) return ParseResult::version;
  if (row.id == OptionId::no_mouse) options.mouse = false;
  return ParseResult::run;
}

// One "--name[=value]" at argv[*index]; moves *index past what it used.
ParseResult parse_long_option(int argc, const char* const* argv, int* index, ProgramKind kind,
                              ProgramOptions& options, std::string* error) {
  LongOption option = split_long_option(argv[*index]);
  const OptionRow* row = find_option(option.name, kind);
  if (row == nullptr) {
    *error = "unrecognized option '--" + option.name + "'";
    return ParseResult::error;
  }
  ++*index;
  if (!row->takes_value) return apply_flag(*row, option, options, error);
  if (!option.has_value && *index >= argc) {
    *error = "option '--" + option.name + "' requires a value";
    return ParseResult::error;
  }
  if (!option.has_value) option.value = argv[(*index)++];
  if (apply_value(row->id, option.value, options)) return ParseResult::run;
  *error = "invalid value '" + option.value + "' for option '--" + option.name + "'";
  return ParseResult::error;
}

ParseResult parse_short_option(const char* arg, std::string* error) {
  if (std::strcmp(arg, "-h") == 0) return ParseResult::help;
  if (std::strcmp(arg, "-V") == 0) return ParseResult::version;
  *error = std::string("unrecognized option '") + arg + "'";
  return ParseResult::error;
}

}  // namespace

ParseResult parse_options(int argc, const char* const* argv, ProgramKind kind,
                          ProgramOptions& options, std::string* error) {
  int index = 1;
  while (index < argc) {
    const char* arg = argv[index];
    if (std::strcmp(arg, "--") == 0) {
      ++index;
      break;
    }
    if (arg[0] != '-' || arg[1] == '\0') break;  // the first pattern ("-" is one too)
    if (arg[1] != '-') return parse_short_option(arg, error);
    ParseResult result = parse_long_option(argc, argv, &index, kind, options, error);
    if (result != ParseResult::run) return result;
  }
  for (; index < argc; ++index) options.patterns.emplace_back(argv[index]);
  return ParseResult::run;
}

std::string usage_text(ProgramKind kind) {
  bool headless = kind == ProgramKind::headless;
  std::string text = std::string("Usage: ") + (headless ? "korvel-headless" : "korvel") +
                     " [OPTION]... [PATTERN]...\n";
  text += headless ? "Run a slide show on a virtual 80x25 screen, without a terminal.\n"
                   : "Show the slides whose background files match the patterns.\n";
  text +=
      "Each PATTERN names background files (NAME.DEB, * and ? allowed); each slide's text\n"
      "is NAME.DET beside it. Without a pattern, one is asked for.\n\n"
      "  --seed N          seed the choice of transitions (default: the time of day)\n"
      "  --no-mouse        ignore the mouse\n";
  if (!headless) {
    text +=
        "  --colors MODE     auto, 24bit, 256 or 16 (default: auto)\n"
        "  --console SOCKET  let korvel-console join at SOCKET (a path, or a name in\n"
        "                    $XDG_RUNTIME_DIR)\n";
  }
  text += headless ? "  --printer FILE    append what F8 prints to FILE (default: nowhere)\n"
                   : "  --printer DEST    where F8 prints: a file or device to append to, or\n"
                     "                    |COMMAND ARGS to pipe into (default: lp -o raw)\n";
  if (headless) {
    text +=
        "  --script FILE     timed input and snapshots for the run\n"
        "  --snapshots DIR   write each snapshot as DIR/NAME.cells and DIR/NAME.txt\n"
        "  --limit MS        end the run at this virtual time (default: the script's end,\n"
        "                    or 60000 without a script)\n"
        "  --start HH:MM:SS  virtual time of day at the start (default: 12:00:00)\n";
  }
  text +=
      "  --help            show this help and exit\n"
      "  --version         show the version and exit\n\n"
      "Exit status: 0 after a show, 4 when no file matched, 2 for a command-line error.\n";
  return text;
}

std::string version_text(ProgramKind kind) {
  return std::string(kind == ProgramKind::headless ? "korvel-headless " : "korvel ") +
         KORVEL_VERSION + "\n";
}

bool parse_or_answer(int argc, const char* const* argv, ProgramKind kind, ProgramOptions& options,
                     int* exit_status) {
  std::string error;
  ParseResult result = parse_options(argc, argv, kind, options, &error);
  *exit_status = 0;
  if (result == ParseResult::help) std::fputs(usage_text(kind).c_str(), stdout);
  if (result == ParseResult::version) std::fputs(version_text(kind).c_str(), stdout);
  if (result == ParseResult::error) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", options.program_name,
                 error.c_str(), options.program_name);
    *exit_status = 2;
  }
  return result == ParseResult::run;
}

}  // namespace korvel

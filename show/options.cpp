/*
 * Turns the command line of either program into a ProgramOptions record, or into an answer that
 * ends the run. One option table drives it: the rows the chosen program offers become a
 * getopt_long table, and the number getopt_long returns leads back to the row, whose id selects
 * the field to fill and the check to make. Parsing stops at the first help, version or error
 * result, with earlier options already stored. getopt_long keeps its position in process-wide
 * variables, so two parses must not overlap.
 */
#include "show/options.h"

#include <getopt.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "show/shown_safely.h"
#include "show/version.h"

namespace korvel {

namespace {

// Used only to pick a case in the switches below; getopt_long sees row numbers instead, so the
// order here carries no meaning.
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
  shell_time,
  export_kind,
  output,
  pages,
  font_width,
  format,
  record,
  charset,
  force,
  console,
  broadcast,
  broadcast_rate
};

// One long option. The name has no dashes, and the last two flags decide which program's
// getopt_long table the row enters.
struct OptionRow {
  const char* name;
  OptionId id;
  bool takes_value;
  bool terminal;  // korvel takes it
  bool headless;  // korvel-headless takes it
};

// Row order is free, because lookups go through the table built for each run. The usage text is
// not generated from these rows, so a new option has to be added there as well, and one that takes
// a value needs its own case in apply_value or apply_export_value.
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
    {"shell-time", OptionId::shell_time, true, false, true},
    {"export", OptionId::export_kind, true, false, true},
    {"output", OptionId::output, true, false, true},
    {"pages", OptionId::pages, true, false, true},
    {"font-width", OptionId::font_width, true, false, true},
    {"format", OptionId::format, true, false, true},
    {"record", OptionId::record, true, true, false},
    {"charset", OptionId::charset, true, true, false},
    {"force", OptionId::force, false, true, false},
    {"console", OptionId::console, true, true, false},
    {"broadcast", OptionId::broadcast, true, true, false},
    {"broadcast-rate", OptionId::broadcast_rate, true, true, false},
};

// Decimal digits only, at most max.
bool parse_number(const std::string& text, std::uint64_t max, std::uint64_t* out) {
  // Nineteen digits reach at most 9999999999999999999, which is below 2^64, so the sum cannot wrap
  // before it is compared with max. Leading zeros count towards the nineteen.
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

// Exact, case-sensitive match; on an unknown word *out keeps its old value.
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

bool parse_charset(const std::string& text, Charset* out) {
  if (text == "utf8") *out = Charset::utf8;
  if (text == "ascii") *out = Charset::ascii;
  return text == "utf8" || text == "ascii";
}

// HH:MM:SS, two digits each.
bool parse_time_of_day(const std::string& text, std::int64_t* seconds) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  std::uint64_t h = 0, m = 0, s = 0;
  // parse_number takes digits only, so a sign or blank inside a pair is refused. 12:34:56 becomes
  // 43200 + 2040 + 56 = 45296 seconds; 24:00:00 fails on the hour's limit of 23.
  if (!parse_number(text.substr(0, 2), 23, &h) || !parse_number(text.substr(3, 2), 59, &m) ||
      !parse_number(text.substr(6, 2), 59, &s)) {
    return false;
  }
  *seconds = static_cast<std::int64_t>(h * 3600 + m * 60 + s);
  return true;
}

// 10^12 ms, about 31 years of virtual time, which fits the signed 64-bit fields that --limit and
// --shell-time are stored in.
constexpr std::uint64_t max_limit_ms = 1000ULL * 1000 * 1000 * 1000;

// The flag follows the outcome of the parse, so *has is true only when *out was written.
bool set_number(const std::string& text, std::uint64_t max, bool* has, std::uint64_t* out) {
  *has = parse_number(text, max, out);
  return *has;
}

// An empty value, as in --script=, is refused. The field is overwritten even then, which does not
// matter because the refusal ends the parse.
bool set_text(const std::string& text, std::string* field) {
  *field = text;
  return !text.empty();
}

bool one_of(const std::string& text, std::initializer_list<const char*> words) {
  for (const char* word : words) {
    if (text == word) return true;
  }
  return false;
}

// A comma-separated list of snapshot file kinds, each known.
bool parse_formats(const std::string& text, std::string* field) {
  std::size_t start = 0;
  // Runs while start is at most the size, not just below it, so that an empty last item is looked
  // at too: "cells," has size 6, the second round starts at 6, finds an empty word and fails. An
  // empty list fails the same way. Without a further comma the end of the text closes the item,
  // and start moves past the size. Repeated kinds are accepted.
  while (start <= text.size()) {
    std::size_t comma = std::min(text.find(',', start), text.size());
    if (!one_of(text.substr(start, comma - start), {"cells", "txt", "png", "html"})) return false;
    start = comma + 1;
  }
  *field = text;
  return true;
}

// Values of the export options; the ones they combine with are checked by
// the exporter itself.
bool apply_export_value(OptionId id, const std::string& value, ProgramOptions& options) {
  switch (id) {
    case OptionId::export_kind:
      options.export_kind = value;
      return one_of(value, {"png", "html", "cast"});
    case OptionId::pages:
      // Stored before the check: any word but "all" means first here, and the next line then
      // refuses the ones that are neither.
      options.all_pages = value == "all";
      return one_of(value, {"first", "all"});
    case OptionId::font_width:
      // The same order as for pages: an unknown width is stored as 8, but the return value turns
      // it into an error.
      options.font_width = value == "9" ? 9 : 8;
      return one_of(value, {"8", "9"});
    case OptionId::format:
      return parse_formats(value, &options.snapshot_formats);
    case OptionId::output:
      return set_text(value, &options.output);
    // Only the record option gets this far, since the other ids have a case here, in apply_value
    // or in apply_row.
    default:
      return set_text(value, &options.record);
  }
}

bool apply_value(OptionId id, const std::string& value, ProgramOptions& options) {
  std::uint64_t number = 0;
  switch (id) {
    case OptionId::seed:
      // The limit is the largest 32-bit value, so the cast below loses nothing.
      if (!set_number(value, 0xFFFFFFFFULL, &options.has_seed, &number)) return false;
      options.seed = static_cast<std::uint32_t>(number);
      return true;
    case OptionId::limit:
      if (!set_number(value, max_limit_ms, &options.has_limit, &number)) return false;
      options.limit_ms = static_cast<std::int64_t>(number);
      return true;
    case OptionId::colors:
      return parse_colors(value, &options.colors);
    case OptionId::charset:
      return parse_charset(value, &options.charset);
    case OptionId::printer:
      // Lets the rest of the program tell a chosen printer from the default.
      options.has_printer = true;
      return set_text(value, &options.printer);
    case OptionId::script:
      return set_text(value, &options.script);
    case OptionId::snapshots:
      return set_text(value, &options.snapshots);
    case OptionId::console:
      return set_text(value, &options.console);
    case OptionId::broadcast:
      // Only web addresses: the value goes to libcurl, which would also
      // take file:// and others.
      options.broadcast = value;
      return (value.starts_with("http://") && value.size() > 7) ||
             (value.starts_with("https://") && value.size() > 8);
    case OptionId::broadcast_rate:
      // Zero passes parse_number and is refused separately, which leaves 1 to 60.
      if (!parse_number(value, 60, &number) || number == 0) return false;
      options.broadcast_rate = static_cast<int>(number);
      return true;
    case OptionId::start:
      options.has_start = true;
      return parse_time_of_day(value, &options.start_seconds);
    case OptionId::shell_time:
      if (!set_number(value, max_limit_ms, &options.has_shell_time, &number)) return false;
      options.shell_time_ms = static_cast<std::int64_t>(number);
      return true;
    default:
      return apply_export_value(id, value, options);
  }
}

// The getopt_long table of one program, built from option_table: each
// option's val is 256 plus its row, so no short option can be mistaken for it.
struct LongOptions {
  // What getopt_long reads: one entry per offered option, then the closing zero entry.
  std::vector<option> entries;
  // Parallel to entries without the closing one; the pointers lead into option_table, which lives
  // as long as the program.
  std::vector<const OptionRow*> rows;
};

LongOptions long_options_for(ProgramKind kind) {
  LongOptions table;
  for (const OptionRow& row : option_table) {
    if (!(kind == ProgramKind::terminal ? row.terminal : row.headless)) continue;
    // Numbered by the rows kept, not by the place in option_table: printer is 261 for korvel, but
    // 260 for korvel-headless, which skips colors.
    const int val = 256 + static_cast<int>(table.rows.size());
    table.entries.push_back(
        {row.name, row.takes_value ? required_argument : no_argument, nullptr, val});
    table.rows.push_back(&row);
  }
  // getopt_long finds the end of the table by this all-zero entry.
  table.entries.push_back({nullptr, 0, nullptr, 0});
  return table;
}

// How many long options begin with what was typed.
int options_starting_with(const std::string& typed, ProgramKind kind) {
  int count = 0;
  for (const OptionRow& row : option_table) {
    bool offered = kind == ProgramKind::terminal ? row.terminal : row.headless;
    // Only names this program offers count, so the other program's options never make an
    // abbreviation ambiguous.
    if (offered && std::string_view(row.name).starts_with(typed)) ++count;
  }
  return count;
}

// The name of the long option at argv[optind - 1], without "--" and value.
std::string option_word(const std::vector<char*>& args, int index) {
  std::string word = args[static_cast<std::size_t>(index - 1)];
  // An empty name tells the caller that the word is not a long option.
  if (!word.starts_with("--")) return "";
  word.erase(0, 2);
  return word.substr(0, word.find('='));
}

// What getopt_long stopped at ('?' or ':' for a missing value), said as the
// GNU tools say it; arg is the word it stopped at.
std::string getopt_error(int code, const char* arg, int short_option) {
  const bool is_long = std::string_view(arg).starts_with("--");
  std::string name = is_long ? arg : std::string("-") + static_cast<char>(short_option);
  // Drops the value, so --no-mouse=1 is reported as '--no-mouse'.
  if (is_long && name.find('=') != std::string::npos) name.resize(name.find('='));
  name = shown_safely(name);
  if (code == ':') return "option '" + name + "' requires a value";
  if (!is_long) return "unrecognized option '" + name + "'";
  // glibc reports a value given to a flag as '?' with that flag in optopt.
  if (short_option >= 256) return "option '" + name + "' takes no value";
  return "unrecognized option '" + name + "'";
}

// Carries out one recognised option. A result of run means that parsing goes on; the others end
// it.
ParseResult apply_row(const OptionRow& row, const char* value, ProgramOptions& options,
                      std::string* error) {
  switch (row.id) {
    case OptionId::help:
      return ParseResult::help;
    case OptionId::version:
      return ParseResult::version;
    case OptionId::no_mouse:
      options.mouse = false;
      return ParseResult::run;
    case OptionId::force:
      options.force = true;
      return ParseResult::run;
    default:
      break;
  }
  // The flags have returned by now, and they must: their value is null, while apply_value needs a
  // real string to build its argument from.
  if (apply_value(row.id, value, options)) return ParseResult::run;
  *error = "invalid value '" + shown_safely(value) + "' for option '--" + row.name + "'";
  return ParseResult::error;
}

}  // namespace

// GNU rules through getopt_long: options and patterns in any order,
// unambiguous abbreviations, "--" ends the options, "-" is a pattern.
ParseResult parse_options(int argc, const char* const* argv, ProgramKind kind,
                          ProgramOptions& options, std::string* error) {
  // Has to outlive the loop, because getopt_long reads the entries and the loop reads the rows.
  LongOptions table = long_options_for(kind);
  // getopt_long permutes the array of pointers, never the strings.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) args.push_back(const_cast<char*>(argv[i]));
  args.push_back(nullptr);
  optind = 0;  // a full restart of getopt's own state
  // Silences getopt's own messages; the text goes to *error instead.
  opterr = 0;
  for (;;) {
    int found = -1;
    // The leading colon makes a missing value come back as ':' rather than '?', which lets
    // getopt_error tell the two apart.
    int c = getopt_long(argc, args.data(), ":hV", table.entries.data(), &found);
    if (c == -1) break;
    // Ends the parse at once, so a mistake after -h is not reported, while one before it is.
    if (c == 'h') return ParseResult::help;
    if (c == 'V') return ParseResult::version;
    if (c == '?' || c == ':') {
      *error = getopt_error(c, args[static_cast<std::size_t>(optind - 1)], optopt);
      // An optopt of 0 means a long name that getopt_long could not settle, either unknown or
      // ambiguous, and the count decides which: --c in korvel begins colors, charset and console,
      // so the message is replaced.
      if (c == '?' && optopt == 0 && options_starting_with(option_word(args, optind), kind) > 1) {
        *error = "option '--" + shown_safely(option_word(args, optind)) + "' is ambiguous";
      }
      return ParseResult::error;
    }
    // The letters and error codes are dealt with above, so c is 256 or more here: 258 is row 2,
    // seed in both programs.
    const OptionRow& row = *table.rows[static_cast<std::size_t>(c - 256)];
    ParseResult result = apply_row(row, optarg, options, error);
    if (result != ParseResult::run) return result;
  }
  // By now getopt_long has moved the patterns behind the options, so all of them stand from optind
  // on, in the order typed. They are appended to what the caller already had in the list.
  for (int index = optind; index < argc; ++index) options.patterns.emplace_back(args[index]);
  return ParseResult::run;
}

// Built from shared and per-program pieces in the order they are printed, so text for one program
// belongs inside its own branch.
std::string usage_text(ProgramKind kind) {
  bool headless = kind == ProgramKind::headless;
  std::string text = std::string("Usage: ") + (headless ? "korvel-headless" : "korvel") +
                     " [OPTION]... [PATTERN]...\n";
  text += headless ? "Run a slide show on a virtual 80x25 screen, without a terminal.\n"
                   : "Show the slides whose background files match the patterns.\n";
  text +=
      "Each PATTERN names background files (NAME.DEB, * and ? allowed); each slide's text\n"
      "is NAME.DET beside it. Without a pattern, one is asked for. Options may stand\n"
      "anywhere, and may be shortened while they stay unambiguous; -- ends them.\n\n"
      "  --seed N          seed the choice of transitions (default: the time of day)\n"
      "  --no-mouse        ignore the mouse\n";
  if (!headless) {
    text +=
        "  --colors MODE     auto, 24bit, 256 or 16 (default: auto)\n"
        "  --charset SET     utf8 or ascii (default: the locale's; ascii sends no byte\n"
        "                    above 0x7F, with line drawing from the terminal's own set)\n"
        "  --force           show even on a terminal that cannot place the cursor\n"

        "  --console SOCKET  let korvel-console join at SOCKET (a path, or a name in\n"
        "                    $XDG_RUNTIME_DIR)\n"
        "  --broadcast URL   post the screens to an nchan publisher endpoint, such as\n"
        "                    http://127.0.0.1:8080/pub/talk, for viewers in browsers\n"
        "  --broadcast-rate N\n"
        "                    at most N broadcast messages a second (1 to 60, default 10)\n";
  }
  text += headless ? "  --printer FILE    append what F8 prints to FILE (default: nowhere)\n"
                   : "  --printer DEST    where F8 prints: a file or device to append to, or\n"
                     "                    |COMMAND ARGS to pipe into (default: lp -o raw when\n"
                     "                    lp is installed, otherwise nowhere)\n";
  if (headless) {
    text +=
        "  --script FILE     timed input and snapshots for the run\n"
        "  --snapshots DIR   write each snapshot as DIR/NAME.cells, DIR/NAME.txt and\n"
        "                    DIR/NAME.mode\n"
        "  --limit MS        end the run at this virtual time (default: the script's end,\n"
        "                    or 60000 without a script)\n"
        "  --start HH:MM:SS  virtual time of day at the start (default: 12:00:00)\n"
        "  --shell-time MS   virtual time the stand-in for F2's command interpreter\n"
        "                    takes before it returns (default: 0)\n"

        "  --format LIST     what each snapshot is written as: cells, txt, png and html,\n"
        "                    split by commas (default: cells,txt)\n"
        "  --export KIND     walk through the show by itself and write png (a folder of\n"
        "                    images), html (one page) or cast (an asciicast recording)\n"
        "  --output PATH     where --export writes\n"
        "  --pages WHICH     first (default): each slide once it stands; all: every page\n"
        "  --font-width N    8 (default) or 9 pixels per character in images\n";
  } else {
    text += "  --record FILE     record the show as asciicast v2 into FILE (- for stdout)\n";
  }
  text +=
      "  -h, --help        show this help and exit\n"
      "  -V, --version     show the version and exit\n\n"
      "Exit status: 0 after a show, 4 when no file matched, 2 for a command-line error";
  // Finishes the sentence begun just above: korvel-headless ends it with a full stop, korvel adds
  // the terminal as another cause of status 2.
  text += headless ? ".\n" : "\nor a terminal that cannot show the slides.\n";
  return text;
}

std::string version_text(ProgramKind kind) {
  return version_text_of(kind == ProgramKind::headless ? "korvel-headless" : "korvel");
}

// The name in an error message comes from options.program_name, not from kind, so a caller for
// korvel-headless sets that field beforehand.
bool parse_or_answer(int argc, const char* const* argv, ProgramKind kind, ProgramOptions& options,
                     int* exit_status) {
  std::string error;
  ParseResult result = parse_options(argc, argv, kind, options, &error);
  *exit_status = 0;
  // Requested answers go to stdout and leave the status at 0; errors go to stderr with status 2.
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

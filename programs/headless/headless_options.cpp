/*
 * Describes the headless program's command line as one table of rows, from which both the parser
 * and the usage text work. The rows shared with the other program come first; the rest store their
 * values through set_text, set_ms, parse_time_of_day or pick_named and answer whether the value
 * was accepted. The export row draws its help and names from export_kinds. Options are judged one
 * at a time here; conflicts between them are left to check_export_options, which reads the filled
 * struct.
 */
#include "programs/headless/headless_options.h"

#include "programs/common_options.h"
#include "programs/headless/export_run.h"

namespace korvel {

namespace {

using Options = HeadlessOptions;

// A bound of 10^12 ms leaves room for later arithmetic in 64 bits: the cast export multiplies its
// standing time by 1000, which gives at most 10^15.
constexpr std::uint64_t max_ms = 1000ULL * 1000 * 1000 * 1000;

// The flag is kept apart from the number so that a given 0 differs from an option not given. It is
// also the row's answer.
bool set_ms(const std::string& value, bool* has, std::int64_t* out) {
  std::uint64_t number = 0;
  *has = parse_decimal(value, max_ms, &number);
  *out = static_cast<std::int64_t>(number);
  return *has;
}

// HH:MM:SS, two digits each.
bool parse_time_of_day(const std::string& text, std::int64_t* seconds) {
  // The length is checked first, which keeps the indexes and the substrings below within the text.
  // It also refuses "9:05:00", whose hour has one digit.
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  std::uint64_t h = 0, m = 0, s = 0;
  // Bounds of 23, 59 and 59 keep the result below a day: "12:30:05" gives 43200 + 1800 + 5 =
  // 45005, and the largest is 86399. On failure the caller's seconds are left alone.
  if (!parse_decimal(text.substr(0, 2), 23, &h) || !parse_decimal(text.substr(3, 2), 59, &m) ||
      !parse_decimal(text.substr(6, 2), 59, &s)) {
    return false;
  }
  *seconds = static_cast<std::int64_t>(h * 3600 + m * 60 + s);
  return true;
}

// Each table pairs a word with the value it stores, and its row uses it both for the names offered
// and for the lookup, so the two cannot drift apart.
constexpr std::pair<const char*, bool> page_names[] = {{"first", false}, {"all", true}};
constexpr std::pair<const char*, int> font_widths[] = {{"8", 8}, {"9", 9}};

// What --export says of each kind, a line each: "png: a folder of images".
std::string export_help() {
  std::string help = "walk through the show by itself and write";
  for (std::size_t k = 0; k < export_kind_count; ++k) {
    // The line break goes before each kind, so the help ends without one.
    help += std::string("\n") + export_kinds[k].name + ": " + export_kinds[k].what;
  }
  return help;
}

// Walks the same array as export_help, so that a kind cannot be described without being accepted,
// or the other way round.
std::vector<std::string> export_names() {
  std::vector<std::string> names;
  for (std::size_t k = 0; k < export_kind_count; ++k) names.emplace_back(export_kinds[k].name);
  return names;
}

}  // namespace

// Built on the first call and kept for the whole run, so the reference stays valid and the parser
// and the usage share one table.
const std::vector<OptionRow<HeadlessOptions>>& headless_option_rows() {
  static const std::vector<OptionRow<Options>> rows = {
      seed_row<Options>(),
      no_mouse_row<Options>(),
      hold_row<Options>(),
      first_row<Options>(),
      watch_row<Options>(),
      {{"printer", "FILE", "append what F8 prints to FILE (default: nowhere)"},
       [](Options& o, const std::string& v) {
         // Set before the value is looked at; an empty name is refused by the answer of set_text,
         // not by this flag.
         o.has_printer = true;
         return set_text(&o.printer, v);
       }},
      {{"script", "FILE", "timed input and snapshots for the run"},
       [](Options& o, const std::string& v) { return set_text(&o.script, v); }},
      {{"snapshots", "DIR",
        "write each snapshot as DIR/NAME.cells, DIR/NAME.txt and\n"
        "DIR/NAME.mode"},
       [](Options& o, const std::string& v) { return set_text(&o.snapshots, v); }},
      {{"limit", "MS",
        "end the run at this virtual time (default: the script's end,\n"
        "or 60000 without a script)"},
       [](Options& o, const std::string& v) { return set_ms(v, &o.has_limit, &o.limit_ms); }},
      {{"start", "HH:MM:SS", "virtual time of day at the start (default: 12:00:00)"},
       [](Options& o, const std::string& v) {
         // Here too the flag is set first, and a malformed time is refused through the returned
         // false.
         o.has_start = true;
         return parse_time_of_day(v, &o.start_seconds);
       }},
      {{"shell-time", "MS",
        "virtual time the stand-in for F2's command interpreter\n"
        "takes before it returns (default: 0)"},
       [](Options& o, const std::string& v) {
         return set_ms(v, &o.has_shell_time, &o.shell_time_ms);
       }},
      {{"format",
        "LIST",
        "what each snapshot is written as, split by commas\n"
        "(default: cells,txt)",
        {"cells", "txt", "png", "html"},
        true},
       [](Options& o, const std::string& v) { return set_text(&o.snapshot_formats, v); }},
      {{"export", "KIND", export_help(), export_names()},
       [](Options& o, const std::string& v) { return set_text(&o.export_kind, v); }},
      {{"output", "PATH", "where --export writes"},
       [](Options& o, const std::string& v) { return set_text(&o.output, v); }},
      {{"pages", "WHICH", "first (default): each slide once it stands; all: every page",
        names_of(page_names)},
       [](Options& o, const std::string& v) { return pick_named(page_names, v, &o.all_pages); }},
      {{"font-width", "N", "pixels per character in images (default: 8)", names_of(font_widths)},
       [](Options& o, const std::string& v) { return pick_named(font_widths, v, &o.font_width); }},
      {{"stand", "MS",
        "how long each slide stands in a cast of the walk\n"
        "(--export cast without --script or --limit; default: 3000)"},
       [](Options& o, const std::string& v) { return set_ms(v, &o.has_stand, &o.stand_ms); }},
  };
  return rows;
}

// The options part comes from the same rows the parser uses, so a row added to the table shows up
// here without further work.
std::string headless_usage() {
  return usage_text(
      {"korvel-headless", show_synopsis,
       std::string("Run a slide show on a virtual 80x25 screen, without a terminal.\n") +
           patterns_help,
       "Exit status: 0 after a show, 4 when no file matched, 2 for a command-line "
       "error\nor an output that cannot be written, 1 for an export that is not complete (a "
       "slide the\nshow could not load).\n"},
      headless_option_rows());
}

// Fills the struct option by option and gathers the patterns in options.show.patterns;
// check_export_options is a separate call for the caller to make afterwards.
ParseResult parse_headless_options(int argc, const char* const* argv, HeadlessOptions& options,
                                   std::string* error) {
  return parse_show_options(argc, argv, headless_option_rows(), options, error);
}

}  // namespace korvel

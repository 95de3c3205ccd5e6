/*
 * Turns korvel's command line into a KorvelOptions and builds its help text, both from one table
 * of rows. Each row pairs an option's name, value word and help with a function that checks the
 * value and stores it, returning false to refuse it. Rows shared with other programs come from
 * templates, and the rest are written out here. An option added to the table therefore reaches
 * parsing and help together.
 */
#include "programs/korvel_options.h"

#include <utility>

#include "programs/common_options.h"

namespace korvel {

namespace {

using Options = KorvelOptions;

// Both the parser and the help's list of values read this table, so a new mode needs only a new
// entry here.
constexpr std::pair<const char*, ColorDepth> color_names[] = {{"auto", ColorDepth::automatic},
                                                              {"24bit", ColorDepth::truecolor},
                                                              {"256", ColorDepth::palette256},
                                                              {"16", ColorDepth::basic16}};
// Charset::automatic has no name here: it is what stays in force when the option is not given.
constexpr std::pair<const char*, Charset> charset_names[] = {{"utf8", Charset::utf8},
                                                             {"ascii", Charset::ascii}};

}  // namespace

const std::vector<OptionRow<KorvelOptions>>& korvel_option_rows() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<OptionRow<Options>> rows = {
      seed_row<Options>(),
      no_mouse_row<Options>(),
      hold_row<Options>(),
      first_row<Options>(),
      watch_row<Options>(),
      {{"colors", "MODE", "the colours sent (default: auto)", names_of(color_names)},
       [](Options& o, const std::string& v) { return pick_named(color_names, v, &o.colors); }},
      {{"charset", "SET",
        "the characters sent (default: the locale's); ascii sends\n"
        "no byte above 0x7F, with line drawing from the terminal's\n"
        "own set",
        names_of(charset_names)},
       [](Options& o, const std::string& v) { return pick_named(charset_names, v, &o.charset); }},
      {{"force", "", "show even on a terminal that cannot place the cursor"},
       [](Options& o, const std::string&) { return o.force = true; }},
      {{"console", "SOCKET",
        "let korvel-console join at SOCKET (a path, or a name in\n"
        "$XDG_RUNTIME_DIR)"},
       [](Options& o, const std::string& v) { return set_text(&o.console, v); }},
      {{"printer", "DEST",
        "where F8 prints: a file or device to append to, or\n"
        "|COMMAND ARGS to pipe into (default: lp -o raw when\n"
        "lp is installed, otherwise nowhere)"},
       [](Options& o, const std::string& v) {
         // The comma operator sets has_printer first and then returns set_text's answer, so the
         // flag is set even if the value is refused.
         return (o.has_printer = true, set_text(&o.printer, v));
       }},
      {{"record", "FILE", "record the show as asciicast v2 into FILE (- for stdout)"},
       [](Options& o, const std::string& v) { return set_text(&o.record, v); }},
      // Web addresses only: the value goes to libcurl, which would also
      // take file:// and others.
      {{"broadcast", "URL",
        "post the screens to an nchan publisher endpoint, such as\n"
        "http://127.0.0.1:8080/pub/talk, for viewers in browsers"},
       [](Options& o, const std::string& v) {
         o.broadcast = v;
         return (v.starts_with("http://") && v.size() > 7) ||
                (v.starts_with("https://") && v.size() > 8);
       }},
      {{"broadcast-rate", "N", "at most N broadcast messages a second (1 to 60, default 10)"},
       [](Options& o, const std::string& v) {
         std::uint64_t rate = 0;
         // 60 is the upper bound given to the parser; zero needs its own test because it is a
         // valid decimal.
         if (!parse_decimal(v, 60, &rate) || rate == 0) return false;
         o.broadcast_rate = static_cast<int>(rate);
         return true;
       }},
  };
  return rows;
}

std::string korvel_usage() {
  return usage_text(
      {"korvel", show_synopsis,
       std::string("Show the slides whose background files match the patterns.\n") + patterns_help,
       "Exit status: 0 after a show, 4 when no file matched, 2 for a command-line error\n"
       "or a terminal that cannot show the slides.\n"},
      korvel_option_rows());
}

ParseResult parse_korvel_options(int argc, const char* const* argv, KorvelOptions& options,
                                 std::string* error) {
  return parse_show_options(argc, argv, korvel_option_rows(), options, error);
}

}  // namespace korvel

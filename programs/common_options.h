// The rows korvel and korvel-headless share, for any options struct with
// the show's start (show) and the mouse (mouse).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "command_line/options.h"
#include "show/program.h"

namespace korvel {

// A value that may be anything but empty.
inline bool set_text(std::string* field, const std::string& value) {
  *field = value;
  // The field is written first, so an empty value has already replaced what stood there when false
  // comes back.
  return !value.empty();
}

// Like the row builders below, this pairs what the usage prints with a function that stores the
// value. The function is handed the Options to fill, so a row holds no pointer to one, and a
// single table serves whatever struct of that type is parsed into.
template <class Options>
OptionRow<Options> seed_row() {
  return {{"seed", "N", "seed the choice of transitions (default: the time of day)"},
          [](Options& o, const std::string& v) {
            std::uint64_t seed = 0;
            // The bound keeps the 64-bit number within 32 bits: 4294967295 is the largest seed,
            // and the cast below loses nothing. The result is both has_seed and the row's answer.
            o.show.has_seed = parse_decimal(v, 0xFFFFFFFFULL, &seed);
            o.show.seed = static_cast<std::uint32_t>(seed);
            return o.show.has_seed;
          }};
}

template <class Options>
OptionRow<Options> no_mouse_row() {
  // The flag carries no value, so the string goes unused.
  return {{"no-mouse", "", "ignore the mouse"}, [](Options& o, const std::string&) {
            o.mouse = false;
            return true;
          }};
}

template <class Options>
OptionRow<Options> hold_row() {
  // The assignment itself yields true, which serves as the row's answer.
  return {{"hold", "",
           "let each slide stand until a key moves on; PgDn on the last\n"
           "page and PgUp on the first step to the next and previous\n"
           "slide, b and . blank the screen (for a talk, with a remote)"},
          [](Options& o, const std::string&) { return o.show.hold = true; }};
}

template <class Options>
OptionRow<Options> first_row() {
  // A number and a name are not told apart here; the text is kept as given.
  return {{"first", "N|NAME",
           "start at slide N (from 1), or at the slide whose background\n"
           "file is NAME (any case, .DEB may be left out)"},
          [](Options& o, const std::string& v) { return set_text(&o.show.first, v); }};
}

template <class Options>
OptionRow<Options> watch_row() {
  return {{"watch", "",
           "follow the slides' files: a saved edit of the standing slide\n"
           "shows at once, new slides join at the next slide change, and\n"
           "a file that does not load never ends the show"},
          [](Options& o, const std::string&) { return o.show.watch = true; }};
}

// Both programs' command line, and the usage's line for it.
inline constexpr char show_synopsis[] = "[OPTION]... [PATTERN]...";

// Options has to hold show.patterns, since the arguments that are patterns are gathered there
// rather than through a row.
template <class Options>
ParseResult parse_show_options(int argc, const char* const* argv,
                               const std::vector<OptionRow<Options>>& rows, Options& options,
                               std::string* error) {
  return parse_command_line(argc, argv, rows, options, &options.show.patterns, error);
}

// What the usage says of the patterns, for both programs.
inline constexpr char patterns_help[] =
    "Each PATTERN names background files (NAME.DEB, * and ? allowed); each slide's text\n"
    "is NAME.DET beside it. A PATTERN that names a markdown file (TALK.md) plays that\n"
    "deck, converted into a folder of its own under $XDG_CACHE_HOME/korvel. Without a\n"
    "pattern, one is asked for. Options may stand anywhere, and may be shortened while\n"
    "they stay unambiguous; -- ends them.\n";

}  // namespace korvel

// A program's command line read from its table of options, the GNU way:
// options and words in any order, unambiguous abbreviations, "--name=value"
// or "--name value", "--" ends the options, "-" is a word. Every program
// takes -h/--help and -V/--version besides the rows of its table; its usage
// text is made from the same rows.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvel {

// One long option as the usage shows it and the parser reads it.
struct OptionSpec {
  std::string name;   // without "--"
  std::string value;  // what it takes, as the usage names it ("N", "FILE"); "": a flag
  std::string help;   // what it does: lines of usage text, split by '\n'
  // The words it takes, when it takes one of a few; the usage shows them in
  // place of the value's name, as "a|b|c", so the completion can offer them.
  std::vector<std::string> choices = {};
  bool list = false;  // a comma-separated list of choices ("a|b|c[,...]")
  char letter = 0;    // its short form (-o), if it has one; name may then be ""
};

// A program's row: the option, and what taking a value does to the
// program's options (false: a value it does not take; flags get "").
template <class Options>
struct OptionRow {
  OptionSpec form;
  bool (*apply)(Options& options, const std::string& value);
};

// What the usage says around the options.
struct ProgramUsage {
  std::string program;   // "korvel"
  std::string synopsis;  // what follows the name: "[OPTION]... [PATTERN]..."
  std::string about;     // lines before the options
  std::string after;     // lines after them ("" for none)
};

enum class ParseResult { run, help, version, error };

// Reads argv[1..] against the options; each value given goes to take(row,
// value) in the order given, words (all that is no option) to *words. On
// error, *error holds one line (without the program's name); outside bytes
// in it are shown safely. Without with_version, -V and --version are no
// options (korvel-deck's commands).
ParseResult parse_command_line(
    int argc, const char* const* argv, const std::vector<OptionSpec>& options,
    bool (*take)(void* context, std::size_t row, const std::string& value), void* context,
    std::vector<std::string>* words, std::string* error, bool with_version = true);

template <class Options>
std::vector<OptionSpec> specs_of(const std::vector<OptionRow<Options>>& rows) {
  std::vector<OptionSpec> specs;
  for (const OptionRow<Options>& row : rows) specs.push_back(row.form);
  return specs;
}

template <class Options>
ParseResult parse_command_line(int argc, const char* const* argv,
                               const std::vector<OptionRow<Options>>& rows, Options& options,
                               std::vector<std::string>* words, std::string* error) {
  struct Context {
    const std::vector<OptionRow<Options>>& rows;
    Options& options;
  } context{rows, options};
  auto take = [](void* c, std::size_t row, const std::string& value) {
    auto& self = *static_cast<Context*>(c);
    return self.rows[row].apply(self.options, value);
  };
  return parse_command_line(argc, argv, specs_of(rows), take, &context, words, error);
}

std::string usage_text(const ProgramUsage& usage, const std::vector<OptionSpec>& options);

template <class Options>
std::string usage_text(const ProgramUsage& usage, const std::vector<OptionRow<Options>>& rows) {
  return usage_text(usage, specs_of(rows));
}

// Answers what the parse asked for: the usage or the version on standard
// output (status 0), or the error and a hint on standard error (status 2).
// True when the program should go on.
bool answer_parse(ParseResult result, const std::string& usage, const char* program,
                  const std::string& error, int* exit_status);

// The words of a table of names, as an option's choices.
template <class Value, std::size_t count>
std::vector<std::string> names_of(const std::pair<const char*, Value> (&names)[count]) {
  std::vector<std::string> words;
  for (const auto& [name, value] : names) words.emplace_back(name);
  return words;
}

// The value a word names; the parser has checked it is one of the names.
template <class Value, std::size_t count>
bool pick_named(const std::pair<const char*, Value> (&names)[count], const std::string& word,
                Value* out) {
  for (const auto& [name, value] : names) {
    if (word == name) *out = value;
  }
  return true;
}

// Decimal digits only, at most max.
bool parse_decimal(const std::string& text, std::uint64_t max, std::uint64_t* out);

}  // namespace korvel

// The command lines of the subcommands: words, and options that may take a value.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace korvel::deck {

struct OptionRule {
  const char* name;  // "-o", "--row"
  bool takes_value;
};

struct Arguments {
  bool help = false;  // --help or -h was given: the rest is not read
  std::vector<std::string> words;
  std::vector<std::pair<std::string, std::string>> options;  // name, value ("" for flags)
};

// Read as every program reads its options (command_line/options.h): the
// GNU way, options among the words, unambiguous abbreviations, --name=value,
// "--" ends the options; --help or -h ends the reading. False with the
// reason for an unknown option or a missing value.
bool parse_arguments(int argc, char** argv, const OptionRule* rules, int rule_count, Arguments& out,
                     std::string& error);

// The value of an option, or null when it was not given (the last one wins).
const std::string* option_value(const Arguments& arguments, const char* name);

// "korvel-deck COMMAND: text" on standard error; returns the status.
int command_error(const char* command, const std::string& text, int status);

// A command's usage text on standard output, for --help; returns 0.
int command_help(const char* usage);

// Reads the command line of `command` with parse_arguments. False when the
// command is done already, with its exit status: 2 after the reason for a
// bad line (command_error), 0 after the usage for --help.
bool read_command_line(const char* command, int argc, char** argv, const OptionRule* rules,
                       int rule_count, const char* usage, Arguments& out, int& status);

template <std::size_t N>
bool read_command_line(const char* command, int argc, char** argv, const OptionRule (&rules)[N],
                       const char* usage, Arguments& out, int& status) {
  return read_command_line(command, argc, argv, rules, static_cast<int>(N), usage, out, status);
}

}  // namespace korvel::deck

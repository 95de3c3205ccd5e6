// The subcommands of korvel-deck. Each takes the arguments after the program
// name (argv[0] is the subcommand's own name) and returns the exit status:
// 0 done, 1 the files have errors, 2 a usage error.
#pragma once

namespace korvel::deck {

struct DeckCommand {
  const char* name;
  int (*run)(int argc, char** argv);
  const char* usage;  // one line: the arguments after the name
  const char* summary;
};

// Every subcommand, in the order --help lists them.
extern const DeckCommand deck_commands[];
extern const int deck_command_count;

}  // namespace korvel::deck

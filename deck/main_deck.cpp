// korvel-deck SUBCOMMAND ARGS...: dispatches to the subcommand table.
#include <cstdio>
#include <cstring>

#include "command_line/version.h"
#include "deck/commands.h"
#include "text/shown_safely.h"

namespace {

using korvel::deck::deck_command_count;
using korvel::deck::deck_commands;

// The caller picks both stream and status: help that was asked for goes to stdout with 0, a
// mistake to stderr with 2.
int usage(std::FILE* out, int status) {
  std::fprintf(out, "Usage: korvel-deck COMMAND [ARGUMENT]...\n\nCommands:\n");
  for (int i = 0; i < deck_command_count; ++i) {
    std::fprintf(out, "  %s %s\n      %s\n", deck_commands[i].name, deck_commands[i].usage,
                 deck_commands[i].summary);
  }
  std::fprintf(out,
               "\n'korvel-deck COMMAND --help' tells more of one command;\n"
               "'korvel-deck --version' the version.\n");
  return status;
}

bool asks_for_help(const char* word) {
  return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage(stderr, 2);
  const char* name = argv[1];
  if (asks_for_help(name)) return usage(stdout, 0);
  if (std::strcmp(name, "--version") == 0 || std::strcmp(name, "-V") == 0) {
    std::fputs(korvel::version_text_of("korvel-deck").c_str(), stdout);
    return 0;
  }
  // Names must match exactly, case included. The arguments move on by one, so the subcommand finds
  // its own name in argv[0]: "korvel-deck export A B" arrives with argc 4 and is passed on with 3.
  for (int i = 0; i < deck_command_count; ++i) {
    if (std::strcmp(name, deck_commands[i].name) == 0)
      return deck_commands[i].run(argc - 1, argv + 1);
  }
  // Reached when no row matched. The word comes straight from the command line, so it is printed
  // through shown_safely.
  std::fprintf(stderr, "korvel-deck: unknown command '%s'\n", korvel::shown_safely(name).c_str());
  return usage(stderr, 2);
}

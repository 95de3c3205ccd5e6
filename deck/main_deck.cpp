// korvel-deck SUBCOMMAND ARGS...: dispatches to the subcommand table.
#include <cstdio>
#include <cstring>

#include "deck/commands.h"

namespace {

using korvel::deck::deck_command_count;
using korvel::deck::deck_commands;

int usage(std::FILE* out, int status) {
  std::fprintf(out, "Usage: korvel-deck COMMAND [ARGUMENT]...\n\nCommands:\n");
  for (int i = 0; i < deck_command_count; ++i) {
    std::fprintf(out, "  %s %s\n      %s\n", deck_commands[i].name, deck_commands[i].usage,
                 deck_commands[i].summary);
  }
  std::fprintf(out, "\n'korvel-deck COMMAND --help' tells more of one command.\n");
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage(stderr, 2);
  const char* name = argv[1];
  if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) return usage(stdout, 0);
  for (int i = 0; i < deck_command_count; ++i) {
    if (std::strcmp(name, deck_commands[i].name) == 0)
      return deck_commands[i].run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "korvel-deck: unknown command '%s'\n", name);
  return usage(stderr, 2);
}

#include "deck/commands.h"

namespace korvel::deck {

int check_command(int argc, char** argv);

const DeckCommand deck_commands[] = {
    {"check", check_command, "PATTERN...",
     "check slides as the show reads them: errors end the show, warnings look wrong"},
};
const int deck_command_count = sizeof deck_commands / sizeof deck_commands[0];

}  // namespace korvel::deck

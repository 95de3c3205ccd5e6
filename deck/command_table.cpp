/*
 * Ties each subcommand name to the function that runs it and to the texts help prints. The
 * program's main walks the table both to dispatch and to list commands, so a row here is what
 * makes a subcommand reachable.
 */
#include "deck/art_commands.h"
#include "deck/commands.h"

namespace korvel::deck {

// Declared here so that the table can take its address.
int check_command(int argc, char** argv);

const DeckCommand deck_commands[] = {
    {"check", check_command, "PATTERN...",
     "check slides as the show reads them: errors end the show, warnings look wrong"},
    {"import", import_command,
     "ART|PICTURE [-o NAME.DEB] [--row N | --split] [--format F] [--fit HOW] [--ice] "
     "[--det NAME.DET]",
     "ANSI art (.ANS .BIN .XB .ADF .IDF .PCB, text) or a PNG or JPEG picture as 80 x 25 "
     "backgrounds"},
    {"export", export_command, "SLIDE.DEB OUT.ans|OUT.bin|OUT.xb",
     "a background for the art editors, with a SAUCE record"},
    {"text", text_command,
     "SOURCE OUT.DET [--window TOP,LEFT,LINES,WIDTH] [--colour ATTR] [--bright]",
     "a text file from a readable UTF-8 source (\\e for ESC, \\c{yellow} for colours)"},
    {"markdown", markdown_command,
     "TALK.md -o FOLDER [--theme NAME] [--line-numbers] [--links-in-notes]",
     "a whole deck from one markdown file, with themed backgrounds and FIGlet titles"},
};
// Derived from the array, so a new row is counted without another edit.
const int deck_command_count = sizeof deck_commands / sizeof deck_commands[0];

}  // namespace korvel::deck

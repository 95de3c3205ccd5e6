// The subcommands that bring slides in from the art editors and back.
#pragma once

namespace korvel::deck {

int import_command(int argc, char** argv);
int export_command(int argc, char** argv);
int text_command(int argc, char** argv);
int markdown_command(int argc, char** argv);

}  // namespace korvel::deck

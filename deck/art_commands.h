// The subcommands that bring slides in from the art editors and back.
#pragma once

namespace korvel::deck {

int import_command(int argc, char** argv);
int export_command(int argc, char** argv);
int text_command(int argc, char** argv);

// A background file: the screen-image header, then the 4000 bytes.
inline constexpr unsigned char bsave_header_bytes[7] = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F};

}  // namespace korvel::deck

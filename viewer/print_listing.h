// F8: the loaded text to the printer as plain text.
#pragma once

namespace korvel {

// Every stored line but the last, colour escapes left out, control bytes as
// blanks, each line ended by 0x0B 0x0D; a form feed after every 55th line
// and after the listing. Bytes go to the printer one at a time, at once.
void print_listing();

}  // namespace korvel

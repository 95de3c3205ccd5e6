// Where printer_write() sends its bytes. Set once at start-up.
#pragma once

#include <string>

namespace korvel {

// dest: a file or device path, appended to; or "|command args..." run
// without a shell, reading the bytes on its standard input; nullptr: the
// system's `lp -o raw` when it exists, else nowhere. What a host does with
// them is its own: the virtual host never starts a command. Never fails: a
// printer that cannot be reached swallows the bytes.
void printer_set_destination(const char* dest);

// For tests: every byte goes into *sink instead (nullptr ends the capture).
void printer_capture_to(std::string* sink);

// "WHAT: why" when F8 printed and the bytes went nowhere (no lp and no
// destination, or a file that could not be opened); "" otherwise. Asked
// before printer_close, which forgets it.
std::string printer_trouble();

// Closes the printer (waits for a printer command to finish) and forgets the
// destination: bytes go nowhere until the next printer_set_destination.
void printer_close();

}  // namespace korvel

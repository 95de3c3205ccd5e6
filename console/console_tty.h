// The presenter console's hold on its own terminal: raw keys (the signal
// keys kept), the alternate screen, the cursor hidden; all given back at the
// end, whatever ends the program.
#pragma once

#include <string>

namespace korvel {

bool console_tty_open();  // false when there is no terminal
void console_tty_close();
int console_tty_fd();
void console_tty_size(int* width, int* height);
bool console_tty_write(const std::string& bytes);

// Set by the signal handlers; the main loop acts on them.
int console_stop_signal();   // SIGINT, SIGTERM or SIGHUP that asked to end, else 0
bool console_take_resize();  // true once after SIGWINCH

}  // namespace korvel

// The presenter console's hold on its own terminal: raw keys (the signal
// keys kept), the alternate screen, the cursor hidden; all given back at the
// end, whatever ends the program.
#pragma once

#include <signal.h>

#include <string>

namespace korvel {

// The signals the program keeps blocked but while it waits (SIGINT, SIGTERM,
// SIGHUP, SIGWINCH), and `waiting_mask`, the mask it waits with.
void console_block_signals(sigset_t* waiting_mask);

bool console_tty_open();  // false when there is no terminal
void console_tty_close();
int console_tty_fd();
void console_tty_size(int* width, int* height);
// The terminal is written without blocking: a terminal that does not take
// the bytes within about a second has the rest dropped, and the signals that
// end the console are taken while it waits. False when not all was written.
bool console_tty_write(const std::string& bytes);
// True once the terminal has hung up (closed, or its line dropped).
bool console_tty_hung_up();

// Set by the signal handlers; the main loop acts on them.
int console_stop_signal();   // SIGINT, SIGTERM or SIGHUP that asked to end, else 0
bool console_take_resize();  // true once after SIGWINCH
// Takes an ending signal that is pending but was not delivered (a wait that
// found its descriptors ready at once gives blocked signals no chance).
void console_take_pending_signals();

}  // namespace korvel

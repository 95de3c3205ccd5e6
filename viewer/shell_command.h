// F2: the command interpreter, then the slide's background back.
#pragma once

namespace korvel {

// Clears the screen for the interpreter, runs it and waits for it, then
// brings background_image back with a transition. The page is the caller's.
void run_shell();

}  // namespace korvel

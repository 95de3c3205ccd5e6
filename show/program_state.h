// Every program-wide record at once, back to how the program starts.
#pragma once

namespace korvel {

// The machine (as just booted), the host's own record (the virtual machine's
// clock at noon with nothing scheduled, or the terminal host's signals and
// printer), the printer capture, the renderer's attributes, the viewer, the
// transitions and their random numbers, and the loaded slide. For tests and
// tools that run the show more than once in one process; never while it
// runs.
void reset_program_state();

}  // namespace korvel

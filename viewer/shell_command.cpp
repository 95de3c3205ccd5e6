#include "viewer/shell_command.h"

#include "platform/pc.h"
#include "slides/background.h"
#include "transitions/transition.h"

namespace korvel {

namespace {

// The console moves down a row on LF alone, so the line end carries its CR.
constexpr const char* shell_prompt = "Type 'EXIT' to resume display . . . \r\n";
constexpr const char* shell_failed = "shell unsucessful";

}  // namespace

// Only wrap and cursor are put back afterwards: the video mode, blink mode
// and mouse are left as the interpreter left them.
void run_shell() {
  set_console_wrap(1);
  set_console_foreground(7);
  clear_screen();
  show_cursor();
  standard_output(shell_prompt);
  if (run_command_interpreter() == 0) standard_output(shell_failed);
  hide_cursor();
  set_console_wrap(0);
  play_transition(background_image.cells.data());
}

}  // namespace korvel

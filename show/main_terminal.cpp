// korvel: the show on the user's terminal.
#include <cstdio>

#include "platform/printer.h"
#include "platform/terminal/terminal_host.h"
#include "show/options.h"
#include "show/program.h"

// The terminal is opened before the console and the show, so a failure of either opening is told
// on stderr and ends with exit_usage.
int main(int argc, char** argv) {
  korvel::ProgramOptions options;
  options.program_name = "korvel";
  int status = 0;
  if (!korvel::parse_or_answer(argc, argv, korvel::ProgramKind::terminal, options, &status)) {
    return status;
  }
  if (!korvel::terminal_host_open({options.colors, options.mouse})) {
    std::fprintf(stderr,
                 "korvel: no terminal to show the slides on (/dev/tty cannot be opened);\n"
                 "korvel-headless runs a show without one\n");
    return korvel::exit_usage;
  }
  std::string error;
  // The console is opened only when --console named a socket.
  if (!options.console.empty() && !korvel::terminal_host_open_console(options.console, &error)) {
    std::fprintf(stderr, "korvel: %s\n", error.c_str());
    return korvel::exit_usage;
  }
  // A null destination leaves the choice to the printer code, unlike korvel-headless, which names
  // /dev/null.
  korvel::printer_set_destination(options.has_printer ? options.printer.c_str() : nullptr);
  status = korvel::run_program(options);
  // Closed once the show is over, whatever status it returned.
  korvel::printer_close();
  return status;
}

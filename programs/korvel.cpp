// korvel: the show on the user's terminal.
#include <cstdio>
#include <string>

#include "console/console_link.h"
#include "export/live_recorder.h"
#include "markdown/deck_folder.h"
#include "platform/printer.h"
#include "platform/terminal/terminal_host.h"
#include "programs/korvel_options.h"
#include "show/program.h"

namespace {

// The recording sees what the terminal is sent, and marks each slide once
// the show waits on it.
void hang_recorder_on_host() {
  korvel::TerminalTap tap;
  tap.sent = korvel::record_output;
  tap.size = korvel::record_size;
  tap.waiting = [](const korvel::PcState& state) { korvel::record_position(state.position); };
  korvel::terminal_host_add_tap(tap);
}

// The console hears where the show stands after each present; its socket
// is watched in the host's wait (console_link_open watches it).
void hang_console_on_host() {
  korvel::TerminalTap tap;
  tap.presented = [](const korvel::PcState& state) { korvel::console_link_update(state.position); };
  tap.released = korvel::console_link_close;
  korvel::terminal_host_add_tap(tap);
}

}  // namespace

int main(int argc, char** argv) {
  korvel::KorvelOptions options;
  std::string error;
  int status = 0;
  const korvel::ParseResult parsed = korvel::parse_korvel_options(argc, argv, options, &error);
  if (!korvel::answer_parse(parsed, korvel::korvel_usage(), "korvel", error, &status)) {
    return status;
  }
  // A markdown file plays at once: its slides are converted into a folder of
  // their own, kept while the file stays as it is.
  if (!korvel::markdown::expand_markdown_patterns(options.show.patterns, "korvel")) {
    return korvel::exit_usage;
  }
  if (!options.record.empty() && !korvel::record_open(options.record, error)) {
    std::fprintf(stderr, "korvel: cannot record: %s\n", error.c_str());
    return korvel::exit_usage;
  }
  if (!options.record.empty()) hang_recorder_on_host();
  if (!korvel::terminal_host_open({options.colors, options.charset, options.mouse})) {
    korvel::record_abandon();
    std::fprintf(stderr,
                 "korvel: /dev/tty: no terminal to show the slides on;\n"
                 "korvel-headless runs a show without one\n");
    return korvel::exit_usage;
  }
  korvel::record_colors(korvel::terminal_host_colors());
  const std::string refusal = korvel::terminal_host_refusal();
  if (!refusal.empty() && !options.force) {
    korvel::record_abandon();
    std::fprintf(stderr, "korvel: %s (--force shows anyway)\n", refusal.c_str());
    return korvel::exit_usage;
  }
  if (!options.console.empty()) {
    if (!korvel::console_link_open_named(options.console, &error)) {
      korvel::record_abandon();
      std::fprintf(stderr, "korvel: %s\n", error.c_str());
      return korvel::exit_usage;
    }
    hang_console_on_host();
  }
  korvel::printer_set_destination(options.has_printer ? options.printer.c_str() : nullptr);
  status = korvel::run_program(options.show);
  const std::string trouble = korvel::printer_trouble();
  if (!trouble.empty()) std::fprintf(stderr, "korvel: %s\n", trouble.c_str());
  korvel::printer_close();
  error = korvel::record_close();
  if (!error.empty()) std::fprintf(stderr, "korvel: %s\n", error.c_str());
  return status;
}

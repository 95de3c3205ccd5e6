// korvel: the show on the user's terminal.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "broadcast/feed/screen_feed.h"
#include "console/console_link.h"
#include "export/live_recorder.h"
#include "platform/printer.h"
#include "platform/terminal/terminal_host.h"
#include "play_markdown/markdown_decks.h"
#include "programs/korvel_options.h"
#include "show/program.h"
#include "text/paths.h"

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

// The broadcast's publisher is handed each screen the show presents, with
// where it stands; the handing never waits.
void hang_broadcast_on_host() {
  korvel::TerminalTap tap;
  tap.presented = [](const korvel::PcState& state) {
    static korvel::StreamScreen screen;
    screen.screen = state.screen;
    screen.screen.blink_mode = state.screen.blink_mode == 0 ? 0 : 1;
    const korvel::ShowPosition& at = state.position;
    screen.mark.slide = at.slide_index + 1;
    screen.mark.slides = at.slide_count;
    screen.mark.top_line = at.top_line;
    screen.mark.page_lines = std::max(at.page_lines, 0);
    screen.mark.line_count = at.line_count;
    screen.mark.name = korvel::name_in_path(at.background_path);
    korvel::broadcast_feed_screen(screen);
  };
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
  const std::vector<std::string> markdown = korvel::markdown_patterns(options.show.patterns);
  if (!korvel::expand_markdown_patterns(options.show.patterns, "korvel", options.show.watch)) {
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
  if (!options.broadcast.empty()) {
    if (!korvel::broadcast_feed_start({options.broadcast, options.broadcast_rate}, error)) {
      std::fprintf(stderr, "korvel: %s\n", error.c_str());
      return korvel::exit_usage;
    }
    hang_broadcast_on_host();
  }
  // With --watch a saved edit of a markdown deck is converted again, where
  // the show's own following finds it.
  if (options.show.watch && !korvel::follow_markdown_sources(markdown, error)) {
    std::fprintf(stderr, "korvel: %s\n", error.c_str());
    return korvel::exit_usage;
  }
  korvel::printer_set_destination(options.has_printer ? options.printer.c_str() : nullptr);
  status = korvel::run_program(options.show);
  error = korvel::broadcast_feed_stop();
  if (!error.empty()) std::fprintf(stderr, "korvel: %s\n", error.c_str());
  const std::string trouble = korvel::printer_trouble();
  if (!trouble.empty()) std::fprintf(stderr, "korvel: %s\n", trouble.c_str());
  korvel::printer_close();
  error = korvel::record_close();
  if (!error.empty()) std::fprintf(stderr, "korvel: %s\n", error.c_str());
  return status;
}

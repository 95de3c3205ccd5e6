// korvel-headless: the show on the virtual machine, steered by a script, for
// checking a deck without a terminal.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/pc_state.h"
#include "platform/printer.h"
#include "platform/virtual/virtual_host.h"
#include "play_markdown/markdown_decks.h"
#include "programs/headless/export_run.h"
#include "programs/headless/headless_options.h"
#include "programs/headless/script_file.h"
#include "programs/headless/show_walk.h"
#include "programs/headless/snapshot_files.h"
#include "programs/headless/snapshots.h"
#include "screen/cp437.h"
#include "show/load_failure.h"
#include "show/program.h"
#include "text/shown_safely.h"

namespace {

constexpr const char* program = "korvel-headless";
constexpr std::int64_t default_limit_ms = 60000;
// An export that holds only some of the show.
constexpr int exit_incomplete = 1;
constexpr std::int64_t default_start_seconds = 12 * 3600;
// A walk for an export ends by itself at its last page; this only bounds it.
constexpr std::int64_t export_limit_ms = 24LL * 3600 * 1000;

void say_why_not(korvel::ScriptFileResult read, const std::string& path, const std::string& error) {
  const std::string shown = korvel::shown_safely(path);
  if (read == korvel::ScriptFileResult::unreadable) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", program, shown.c_str(), std::strerror(errno));
  } else if (read == korvel::ScriptFileResult::too_large) {
    std::fprintf(stderr, "%s: %s: a script may hold at most %zu bytes\n", program, shown.c_str(),
                 korvel::max_script_bytes);
  } else {
    // The message quotes the script's own words, which may be anything.
    std::fprintf(stderr, "%s: %s: %s\n", program, shown.c_str(),
                 korvel::shown_safely(error, 2 * korvel::shown_value_limit).c_str());
  }
}

// Schedules the script and the end of the run. False after saying why not.
bool schedule_run(const korvel::HeadlessOptions& options) {
  std::int64_t end_ms = options.export_kind.empty() ? default_limit_ms : export_limit_ms;
  if (!options.script.empty()) {
    std::string error;
    korvel::Script script;
    const korvel::ScriptFileResult read = korvel::load_script_file(options.script, script, error);
    if (read != korvel::ScriptFileResult::ok) {
      say_why_not(read, options.script, error);
      return false;
    }
    korvel::schedule_script(script);
    end_ms = script.end_ms >= 0 ? script.end_ms : script.last_ms;
  }
  if (options.has_limit) end_ms = options.limit_ms;
  korvel::virtual_stop_at(end_ms * 1000, 0);
  return true;
}

// What the show wrote outside the screen, as the user's terminal shows it.
void print_output(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) {
      text += c;
    } else {
      text += korvel::cp437_utf8(byte);
    }
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// F2 never starts a process here: say where a stand-in took its place.
void print_interpreter_runs() {
  for (const korvel::VirtualInterpreterRun& run : korvel::virtual_interpreter_runs()) {
    std::printf("%s: at %lld ms, the command interpreter %s was not started (stand-in, %lld ms)\n",
                program, static_cast<long long>(run.at_us / 1000), run.path.c_str(),
                static_cast<long long>(run.lasted_us / 1000));
  }
  std::fflush(stdout);
}

// The virtual machine starts no printer command: a printer here is a file.
bool printer_is_a_file(const korvel::HeadlessOptions& options) {
  if (!options.has_printer || options.printer[0] != '|') return true;
  std::fprintf(stderr, "%s: --printer takes a file here; it starts no printer command\n", program);
  return false;
}

// What a partial export holds, in a few words.
std::string what_was_written(const korvel::HeadlessOptions& options, std::size_t screens) {
  if (screens == 0) return "nothing was written";
  const std::string count = std::to_string(screens);
  const auto& snapshots = korvel::virtual_snapshots();
  const bool png = options.export_kind == "png";
  const std::string suffix = png ? ".png" : "";
  std::string names = snapshots.front().name + suffix;
  if (screens > 1) names += " to " + snapshots.back().name + suffix;
  if (png)
    return "wrote " + count + (screens == 1 ? " image" : " images") + " in " + options.output +
           " (" + names + ")";
  return "wrote " + options.output + " with " + count + (screens == 1 ? " screen" : " screens") +
         " (" + names + ")";
}

// An export the show did not let finish: a slide it could not load ended it.
bool export_incomplete(const korvel::HeadlessOptions& options) {
  if (options.export_kind.empty()) return false;
  if (!korvel::last_load_failure().path.empty()) return true;
  return !korvel::records_a_run(options) && !options.has_limit && !korvel::walk_completed() &&
         !korvel::walk_cut_short();
}

// What the run leaves for after it: snapshot images and the export. 0, or
// the exit status that says what went wrong.
int write_outputs(const korvel::HeadlessOptions& options) {
  std::string error = korvel::snapshot_write_error();
  const auto& snapshots = korvel::virtual_snapshots();
  const bool incomplete = export_incomplete(options);
  bool ok = error.empty() && korvel::write_snapshot_images(options, snapshots, error);
  ok = ok &&
       (snapshots.empty() && incomplete ? true : korvel::write_export(options, snapshots, error));
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", program, korvel::shown_safely(error).c_str());
    return korvel::exit_usage;
  }
  if (incomplete) {
    const korvel::LoadFailure& failed = korvel::last_load_failure();
    const std::string where = failed.path.empty()
                                  ? "the show ended before its last slide"
                                  : "the show ended at " + failed.path + " (" + failed.reason + ")";
    std::fprintf(stderr, "%s: the export is not complete: %s; %s\n", program,
                 korvel::shown_safely(where).c_str(),
                 korvel::shown_safely(what_was_written(options, snapshots.size())).c_str());
    return exit_incomplete;
  }
  if (korvel::walk_cut_short()) {
    std::fprintf(stderr, "%s: the export stops after %d screens\n", program,
                 korvel::walk_screen_limit);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  korvel::HeadlessOptions options;
  options.show.program_name = program;
  std::string error;
  int status = 0;
  const korvel::ParseResult parsed = korvel::parse_headless_options(argc, argv, options, &error);
  if (!korvel::answer_parse(parsed, korvel::headless_usage(), program, error, &status)) {
    return status;
  }
  // A markdown file plays at once: its slides are converted into a folder of
  // their own, kept while the file stays as it is.
  if (!korvel::expand_markdown_patterns(options.show.patterns, program)) {
    return korvel::exit_usage;
  }
  if (!korvel::check_export_options(options, error)) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program, error.c_str(),
                 program);
    return korvel::exit_usage;
  }
  korvel::reset_pc_state();
  std::int64_t start = options.has_start ? options.start_seconds : default_start_seconds;
  korvel::virtual_reset(start * 1000000);
  korvel::virtual_set_mouse(options.mouse);
  korvel::virtual_set_interpreter_time(options.shell_time_ms * 1000);
  korvel::prepare_export(options);
  if (!printer_is_a_file(options) || !schedule_run(options)) return korvel::exit_usage;
  if (!korvel::prepare_snapshots(options, error)) {
    std::fprintf(stderr, "%s: %s\n", program, korvel::shown_safely(error).c_str());
    return korvel::exit_usage;
  }
  korvel::printer_set_destination(options.has_printer ? options.printer.c_str() : "/dev/null");
  status = korvel::run_program(options.show);
  korvel::printer_close();
  // An export's run ends with the banner like any show; only a failed one
  // has something to say.
  if (options.export_kind.empty() || status != 0 || export_incomplete(options))
    print_output(korvel::virtual_output());
  print_interpreter_runs();
  const int written = write_outputs(options);
  return written != 0 ? written : status;
}

// korvel-headless: the show on the virtual machine, steered by a script, for
// checking a deck without a terminal.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/pc_state.h"
#include "platform/printer.h"
#include "platform/terminal/codec/cp437.h"
#include "platform/virtual/script_file.h"
#include "platform/virtual/snapshot_files.h"
#include "platform/virtual/virtual_host.h"
#include "show/shown_safely.h"
#include "show/options.h"
#include "show/program.h"

namespace {

constexpr const char* program = "korvel-headless";
// Used when neither a script nor --limit sets the end; usage_text states this value and the start
// time below in words, so they change together.
constexpr std::int64_t default_limit_ms = 60000;
constexpr std::int64_t default_start_seconds = 12 * 3600;

// The result picks the wording; error is used only for a script that could be read and was not too
// large.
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
bool schedule_run(const korvel::ProgramOptions& options) {
  // The end is chosen in rising priority: this default, then the script's own end or, when that is
  // negative, its last_ms, and finally --limit, which overrides both.
  std::int64_t end_ms = default_limit_ms;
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
  // Milliseconds become microseconds here, the unit virtual_reset is also given: the default 60000
  // turns into 60000000.
  korvel::virtual_stop_at(end_ms * 1000, 0);
  return true;
}

// What the show wrote outside the screen, as the user's terminal shows it.
void print_output(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    // Plain char may be signed, so without this cast a byte such as 0xDA would be negative and
    // pass the test for control characters.
    auto byte = static_cast<std::uint8_t>(c);
    // Control bytes go out unchanged so that line ends and the bell keep working; the other bytes
    // become UTF-8, plain ASCII included.
    if (byte < 0x20 || byte == 0x7F) {
      text += c;
    } else {
      text += korvel::cp437_utf8(byte);
    }
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// Snapshots are written as they are taken, into a folder made before the run.
bool prepare_snapshots(const std::string& directory) {
  // A name that already exists is accepted, so a second run can write into the same folder.
  if (mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "%s: cannot make %s: %s\n", program,
                 korvel::shown_safely(directory).c_str(), std::strerror(errno));
    return false;
  }
  korvel::virtual_write_snapshots_to(directory);
  return true;
}

// Asked after the run, since snapshots are written while the show is going on.
bool snapshots_written() {
  const std::string& error = korvel::virtual_snapshot_error();
  if (error.empty()) return true;
  std::fprintf(stderr, "%s: %s\n", program, error.c_str());
  return false;
}

}  // namespace

// Sets up the machine before anything is scheduled on it: state, clock, mouse, then script,
// snapshot folder and printer. A script or folder that cannot be used ends the program before the
// show starts.
int main(int argc, char** argv) {
  korvel::ProgramOptions options;
  options.program_name = program;
  int status = 0;
  if (!korvel::parse_or_answer(argc, argv, korvel::ProgramKind::headless, options, &status)) {
    return status;
  }
  korvel::reset_pc_state();
  std::int64_t start = options.has_start ? options.start_seconds : default_start_seconds;
  // Seconds to microseconds, in 64 bits: the default noon is 43200 seconds, or 43200000000, more
  // than 32 bits hold.
  korvel::virtual_reset(start * 1000000);
  korvel::virtual_set_mouse(options.mouse);
  if (!schedule_run(options)) return korvel::exit_usage;
  if (!options.snapshots.empty() && !prepare_snapshots(options.snapshots)) {
    return korvel::exit_usage;
  }
  // Without --printer the output is thrown away explicitly, so a scripted run does not reach a
  // real printer.
  korvel::printer_set_destination(options.has_printer ? options.printer.c_str() : "/dev/null");
  status = korvel::run_program(options);
  korvel::printer_close();
  print_output(korvel::virtual_output());
  // A snapshot that could not be written overrides the status of the show, even one that ran to
  // its end.
  if (!snapshots_written()) return korvel::exit_usage;
  return status;
}

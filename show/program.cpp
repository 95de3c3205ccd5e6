/*
 * Takes a show from its patterns to an exit status. run_program settles the patterns, collects the
 * slide list and resolves the starting slide before it touches the screen, so usage errors go out
 * as plain text on stderr. Until then a status other than exit_shown ends the run, and exit_shown
 * merely means carry on. Once set_up_screen has run, both ways out pass through restore_screen
 * before the closing banner is printed.
 */
#include "show/program.h"

#include <cctype>
#include <cstdio>

#include "platform/pc.h"
#include "show/collect.h"
#include "show/first_slide.h"
#include "show/load_failure.h"
#include "show/slide_sequence.h"
#include "text/shown_safely.h"
#include "transitions/random.h"
#include "viewer/viewer_state.h"

namespace korvel {

namespace {

constexpr char banner_title[] = "  KORVEL Auto Display Version 3.5  ";
constexpr char banner_credit_1[] = "  Text-mode slides for terminals   ";
constexpr char banner_credit_2[] = "  Written in C++20 for POSIX       ";
constexpr char banner_thanks[] = "  Thank you for using the program  ";
constexpr int banner_width = 35;
// sizeof counts the closing NUL, so 35 characters give 36. A text of another length would push its
// right border out of line with the rules above and below.
static_assert(sizeof banner_title == banner_width + 1);
static_assert(sizeof banner_credit_1 == banner_width + 1);
static_assert(sizeof banner_credit_2 == banner_width + 1);
static_assert(sizeof banner_thanks == banner_width + 1);

constexpr char box_top_left = '\xDA', box_horizontal = '\xC4', box_top_right = '\xBF';
constexpr char box_vertical = '\xB3', box_bottom_left = '\xC0', box_bottom_right = '\xD9';

std::string banner_line(char left, const std::string& middle, char right) {
  // Starting from a std::string makes each + a concatenation; a bare literal plus a char would be
  // pointer arithmetic.
  return std::string(" ") + left + middle + right + " ";
}

void prompt_for_pattern() {
  standard_output("\nUsage   :  [<drive>:\\<path>\\]<filename>.[<extension>]\n");
  standard_output("\nExample :  C:\\PATH\\*.* \n");
  standard_output("\nEnter path and filename: ");
}

void set_up_screen() {
  set_text_mode();
  hide_cursor();
  set_console_wrap(0);
  // Only the low byte of the reset's result is kept, and 0 there skips the mouse calls below.
  viewer_state.mouse_present = static_cast<std::uint8_t>(mouse_reset() & 0xFF);
  if (viewer_state.mouse_present == 0) return;
  mouse_hide_pointer();
  mouse_set_position(320, 96);
  mouse_set_ratio(8, 4);
}

void restore_screen() {
  set_blink_mode(1);
  set_console_background(0);
  clear_screen();
  mouse_reset();
  set_console_wrap(1);
  show_cursor();
  release_screen();
}

void print_exit_banner(std::uint8_t attribute) {
  set_console_attr(attribute);
  console_print(exit_banner_text().c_str());
}

// The patterns of the command line, or the one typed at the prompt. Returns
// exit_shown, exit_usage when the typed word is too long, or the status of a
// signal that came while the user was typing.
int take_patterns(const ShowStart& options, std::vector<std::string>* patterns) {
  *patterns = options.patterns;
  if (!patterns->empty()) return exit_shown;
  prompt_for_pattern();
  // The prompt ends without a newline, so whatever stdout still buffers has to go out before the
  // read blocks.
  std::fflush(stdout);
  std::string word;
  TypedWord typed = read_typed_word(options.input, &word);
  // Ctrl-C or a hang-up at the prompt ends korvel as it would end the show.
  if (const int stop = stop_requested(); stop != 0) return stop_exit_status(stop);
  if (typed == TypedWord::none) {
    // Input that ended without a word may be a hang-up, which gives its own status. Otherwise the
    // patterns stay empty and the run goes on to end with exit_no_files.
    const int stop = input_hang_up_status(fileno(options.input));
    if (stop != 0) return stop_exit_status(stop);
  }
  if (typed == TypedWord::too_long) {
    std::fprintf(stderr, "\n%s: the name typed is longer than %d characters\n",
                 options.program_name, max_typed_length);
    return exit_usage;
  }
  if (typed == TypedWord::word) patterns->push_back(word);
  return exit_shown;
}

}  // namespace

std::string exit_banner_text() {
  const std::string rule(banner_width, box_horizontal);
  const char* const texts[] = {banner_title, banner_credit_1, banner_credit_2, banner_thanks};
  std::string text = "\n\r" + banner_line(box_top_left, rule, box_top_right);
  for (const char* line : texts) text += "\n\r" + banner_line(box_vertical, line, box_vertical);
  text += "\n\r" + banner_line(box_bottom_left, rule, box_bottom_right);
  return text + "\n\n\r";
}

TypedWord read_typed_word(std::FILE* input, std::string* word) {
  word->clear();
  // An int keeps EOF apart from the byte values. The skipping takes newlines too, so Enter on an
  // empty line goes on waiting for a word.
  int c = std::fgetc(input);
  while (c != EOF && std::isspace(c)) c = std::fgetc(input);
  while (c != EOF && !std::isspace(c)) {
    // Tested before the append: 79 characters pass, and an 80th gives too_long with the rest of
    // the word left unread.
    if (static_cast<int>(word->size()) == max_typed_length) return TypedWord::too_long;
    word->push_back(static_cast<char>(c));
    c = std::fgetc(input);
  }
  return word->empty() ? TypedWord::none : TypedWord::word;
}

// Each pattern that found nothing, named on stderr: the screen's own text
// says only that nothing was found.
void name_empty_patterns(const char* program_name, const std::vector<std::string>& patterns) {
  if (patterns.empty()) std::fprintf(stderr, "%s: no file pattern given\n", program_name);
  for (const std::string& pattern : patterns) {
    // A list of its own for each pattern, since the shared list does not tell which pattern an
    // entry came from.
    ShowList alone;
    collect_pattern(pattern, alone);
    if (alone.count == 0) {
      std::fprintf(stderr, "%s: %s: no background file matches\n", program_name,
                   shown_safely(pattern).c_str());
    }
  }
}

int collect_show_list(const char* program_name, const std::vector<std::string>& patterns,
                      ShowList& list) {
  for (const std::string& pattern : patterns) {
    if (collect_pattern(pattern, list) == CollectResult::ok) continue;
    std::fprintf(stderr, "%s: a file pattern or path is longer than %zu bytes: %s\n", program_name,
                 max_path_length, shown_safely(pattern, 60).c_str());
    return exit_usage;
  }
  return exit_shown;
}

int run_program(const ShowStart& options) {
  // Without a given seed the low 16 bits of the clock reading serve: 70000 would seed with 4464.
  seed_random(options.has_seed ? options.seed : (time_of_day_seconds() & 0xFFFF));
  std::vector<std::string> patterns;
  int status = take_patterns(options, &patterns);
  ShowList list;
  if (status == exit_shown) status = collect_show_list(options.program_name, patterns, list);
  if (status != exit_shown) return status;
  int first = 0;
  // An empty list skips this check, so the run reports missing files rather than a bad --first.
  if (!options.first.empty() && list.count > 0) {
    std::string why;
    first = first_slide_index(list, options.first, &why);
    if (first < 0) {
      std::fprintf(stderr, "%s: --first %s: %s\n", options.program_name,
                   shown_safely(options.first).c_str(), why.c_str());
      return exit_usage;
    }
  }
  viewer_state.hold = options.hold;
  set_up_screen();
  if (list.count == 0) {
    restore_screen();
    // Printed after restore_screen, whose clear would wipe it.
    standard_output("\n\n\r\aError: No file(s) found\n");
    print_exit_banner(0x40);
    name_empty_patterns(options.program_name, patterns);
    return exit_no_files;
  }
  ShowPlay play;
  play.first = first;
  play.go_on = options.hold;
  play.watch = options.watch;
  play.patterns = patterns;
  run_show(list, play);
  restore_screen();
  print_exit_banner(0x1E);
  // A slide that did not load shows up only in this message; the status changes only for a stop
  // request.
  std::fputs(load_failure_message(options.program_name).c_str(), stderr);
  int stop = stop_requested();
  return stop != 0 ? stop_exit_status(stop) : exit_shown;
}

}  // namespace korvel

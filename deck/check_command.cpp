// korvel-deck check PATTERN...: every slide the show would take for these
// patterns, read as the show reads it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "deck/arguments.h"
#include "deck/slide_check.h"
#include "show/collect.h"

namespace korvel::deck {

namespace {

constexpr const char* check_usage =
    "Usage: korvel-deck check PATTERN...\n"
    "Checks the slides the show would take for these patterns (as korvel matches them: NAME.DEB,\n"
    "with * and ?, any case), reading each as the show does. Errors are what would end the show\n"
    "at a slide; warnings, what would look wrong. Exit status: 0 without errors, 1 with errors,\n"
    "2 for a usage error (an unknown option too: put a pattern that starts with - after --).\n";

// Backgrounds stay in pattern order, then match order, which decides the slide numbers; a file
// that two patterns match is in the list twice.
struct Collected {
  std::vector<std::string> backgrounds;
  std::vector<Finding> findings;
};

// A pattern that fails becomes an error finding rather than stopping the run, so the other
// patterns are still checked.
void collect(const std::string& pattern, Collected& out) {
  std::vector<std::string> matches;
  if (collect_every_match(pattern, matches) == CollectResult::too_long) {
    out.findings.push_back(Finding{Severity::error, pattern, 0, "longer than a path may be"});
    return;
  }
  if (matches.empty()) {
    out.findings.push_back(Finding{Severity::error, pattern, 0, "no background file matches"});
  }
  for (std::string& match : matches) out.backgrounds.push_back(std::move(match));
}

// The show takes the first 60 matches and drops the rest: each dropped slide
// is named, the first with how many there are.
void note_show_limit(Collected& collected) {
  const std::size_t count = collected.backgrounds.size();
  if (count <= show_list_capacity) return;
  const std::size_t dropped = count - show_list_capacity;
  // With 63 matches and room for 60, three are dropped: this finding stands on slide 61 and speaks
  // of the 2 after it, and the loop below names slides 62 and 63.
  collected.findings.push_back(
      Finding{Severity::warning, collected.backgrounds[show_list_capacity], 0,
              "the show takes 60 slides at most and these patterns match " + std::to_string(count) +
                  ": this one, slide 61, and the " + std::to_string(dropped - 1) +
                  " after it are never shown"});
  for (std::size_t i = show_list_capacity + 1; i < count; ++i) {
    collected.findings.push_back(Finding{
        Severity::warning, collected.backgrounds[i], 0,
        "slide " + std::to_string(i + 1) + " of " + std::to_string(count) + ": never shown"});
  }
}

// Whatever is not an error counts as a warning, and warnings alone still give status 0. The slide
// count takes in the dropped slides too.
int report(const Collected& collected, std::FILE* out) {
  int errors = 0;
  int warnings = 0;
  for (const Finding& finding : collected.findings) {
    std::fprintf(out, "%s\n", format_finding(finding).c_str());
    (finding.severity == Severity::error ? errors : warnings) += 1;
  }
  std::fprintf(out, "%zu slide%s, %d error%s, %d warning%s\n", collected.backgrounds.size(),
               collected.backgrounds.size() == 1 ? "" : "s", errors, errors == 1 ? "" : "s",
               warnings, warnings == 1 ? "" : "s");
  return errors > 0 ? 1 : 0;
}

}  // namespace

// The limit is noted after every pattern is collected, because it applies to their total and not
// to each one. Findings therefore print in this order: patterns, the limit, then the slides one by
// one. Slides past the limit are read and checked like the others, so an error in one of them also
// makes the status 1.
int check_patterns(const std::vector<std::string>& patterns, std::FILE* out) {
  Collected collected;
  for (const std::string& pattern : patterns) collect(pattern, collected);
  note_show_limit(collected);
  for (const std::string& background : collected.backgrounds) {
    for (Finding& finding : check_slide(background))
      collected.findings.push_back(std::move(finding));
  }
  return report(collected, out);
}

int check_command(int argc, char** argv) {
  Arguments arguments;
  std::string error;
  // With no rules at all, any option but help is an error, and a pattern that starts with a dash
  // has to follow "--".
  if (!parse_arguments(argc, argv, nullptr, 0, arguments, error)) {
    command_error("check", error, 2);
    std::fputs(check_usage, stderr);
    return 2;
  }
  if (arguments.help) return command_help(check_usage);
  // Having no pattern is a usage error with status 2, while a pattern that matches nothing is a
  // finding and gives 1. The usage goes to standard error here, but to standard output when help
  // was asked for.
  if (arguments.words.empty()) {
    std::fputs(check_usage, stderr);
    return 2;
  }
  return check_patterns(arguments.words, stdout);
}

}  // namespace korvel::deck

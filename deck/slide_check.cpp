/*
 * Gathers what is wrong with one slide as a list of findings and turns findings into printable
 * lines. A slide is checked as a pair: first the background, then the text file whose path is
 * derived from the background's. Text that was parsed, from a file or from bytes in memory, goes
 * on to check_text_file for the detailed checks.
 */
#include "deck/slide_check.h"

#include <cstdio>

#include "deck/text_check.h"
#include "screen/cp437.h"
#include "show/collect.h"
#include "slides/background.h"
#include "slides/load_reason.h"
#include "slides/slide_text.h"
#include "text/shown_safely.h"

namespace korvel::deck {

namespace {

void add(std::vector<Finding>& findings, Severity severity, const std::string& file, int line,
         std::string message) {
  findings.push_back(Finding{severity, file, line, std::move(message)});
}

void check_background(const std::string& path, std::vector<Finding>& findings) {
  BackgroundImage image;
  BackgroundLoad load = read_background(path.c_str(), image);
  if (load.result != BackgroundResult::ok)
    add(findings, Severity::error, path, 0, background_load_reason(load));
}

void check_text(const std::string& background_path, std::vector<Finding>& findings) {
  const std::string path = text_path_for(background_path);
  SlideTextFile text;
  TextLoad load = read_text_file(path.c_str(), text);
  // A header the show refuses is told apart by the text checks below.
  if (load.result == TextResult::file_error && load.file == FileStatus::missing) {
    add(findings, Severity::error, path, 0, "no text file beside " + background_path);
    return;
  }
  // These two results leave nothing worth checking. Other failures go on with what was parsed, so
  // that check_text_file can explain a refused header from its reading.
  if (load.result == TextResult::file_error || load.result == TextResult::no_memory) {
    add(findings, Severity::error, path, 0, text_load_reason(load));
    return;
  }
  for (Finding& finding : check_text_file(path, text)) findings.push_back(std::move(finding));
}

}  // namespace

std::vector<Finding> check_slide(const std::string& background_path) {
  std::vector<Finding> findings;
  // A background that fails does not stop the text check, so one call reports the faults of both
  // files.
  check_background(background_path, findings);
  check_text(background_path, findings);
  return findings;
}

std::vector<Finding> check_text_bytes(const std::string& file, const std::string& bytes) {
  SlideTextFile text;
  // The result is not needed here: check_text_file looks at the header's own `ok` first.
  parse_text_file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), text);
  return check_text_file(file, text);
}

std::string as_shown(std::string_view cp437) {
  std::string shown;
  for (char byte : cp437) shown += cp437_utf8(static_cast<std::uint8_t>(byte));
  return shown;
}

std::string format_finding(const Finding& finding) {
  std::string where = shown_safely(finding.file, shown_path_limit);
  if (finding.line > 0) where += ":" + std::to_string(finding.line);
  const char* kind = finding.severity == Severity::error ? "error" : "warning";
  return where + ": " + kind + ": " + finding.message;
}

}  // namespace korvel::deck

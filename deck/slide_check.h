// Checks of a slide read exactly as the show reads it (the same loaders and
// the same renderer), so a check can never disagree with the show.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::deck {

enum class Severity { error, warning };

// Errors are what would end the show at this slide; warnings, what would
// look wrong or differ from what the author probably meant.
struct Finding {
  Severity severity;
  std::string file;
  int line = 0;  // in the file, from 1; 0 for the file as a whole
  std::string message;
};

// The background file as the show lists it, and its text file beside it.
std::vector<Finding> check_slide(const std::string& background_path);

// Checks every slide the show takes for these patterns and writes the
// findings and a summary line to `out`: 0 without errors, 1 with errors.
int check_patterns(const std::vector<std::string>& patterns, std::FILE* out);

// The findings of one text file's bytes, `file` naming it in each finding.
std::vector<Finding> check_text_bytes(const std::string& file, const std::string& bytes);

// "FILE:LINE: warning: message", with outside bytes shown safely.
std::string format_finding(const Finding& finding);

// Code page 437 bytes as the glyphs the screen shows for them, in UTF-8:
// every byte a visible glyph, none a control character.
std::string as_shown(std::string_view cp437);

}  // namespace korvel::deck

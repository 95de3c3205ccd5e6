/*
 * Resolves the requested slide in two passes: first as a number counted from 1, then as a
 * background's file name, compared in lower case with and without its extension. A number in range
 * therefore wins over a file of the same name, and the first match in list order wins among names.
 */
#include "show/first_slide.h"

#include <cctype>

#include "text/lower_case.h"
#include "text/paths.h"
#include "text/shown_safely.h"

namespace korvel {

namespace {

bool all_digits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

std::string without_extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

int first_slide_index(const ShowList& list, const std::string& first, std::string* why) {
  const std::string slides = std::to_string(list.count) + (list.count == 1 ? " slide" : " slides");
  if (all_digits(first)) {
    // Drops leading zeros, so "007" is slide 7 and "00" leaves nothing. The two-digit bound keeps
    // stoi in range.
    const std::string digits = first.substr(std::min(first.find_first_not_of('0'), first.size()));
    if (!digits.empty() && digits.size() <= 2) {
      const int number = std::stoi(digits);
      if (number >= 1 && number <= list.count) return number - 1;
    }
  }
  // Digits that name no slide number still get here, so "1999" can find 1999.DEB.
  const std::string wanted = lower_case(first);
  for (int i = 0; i < list.count; ++i) {
    const std::string name = lower_case(name_in_path(list.entries[i]));
    if (name == wanted || without_extension(name) == wanted) return i;
  }
  *why = all_digits(first)
             ? "there is no slide " + shown_safely(first) + " (the show has " + slides + ")"
             : "no slide's background is named " + shown_safely(first);
  return -1;
}

}  // namespace korvel

#include "deck/arguments.h"

#include <cstdio>
#include <cstring>

#include "text/shown_safely.h"

namespace korvel::deck {

bool parse_arguments(int argc, char** argv, const OptionRule* rules, int rule_count, Arguments& out,
                     std::string& error) {
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (options_end || word.size() < 2 || word[0] != '-') {
      out.words.push_back(word);
      continue;
    }
    if (word == "--") {
      options_end = true;
      continue;
    }
    if (word == "--help" || word == "-h") {
      out.help = true;
      return true;
    }
    const OptionRule* rule = nullptr;
    for (int s = 0; s < rule_count; ++s) {
      if (word == rules[s].name) rule = &rules[s];
    }
    if (rule == nullptr) {
      error = "unknown option '" + shown_safely(word) + "'";
      return false;
    }
    if (rule->takes_value && i + 1 >= argc) {
      error = "option '" + shown_safely(word) + "' needs a value";
      return false;
    }
    out.options.emplace_back(word, rule->takes_value ? argv[++i] : "");
  }
  return true;
}

const std::string* option_value(const Arguments& arguments, const char* name) {
  const std::string* value = nullptr;
  for (const auto& [option, given] : arguments.options) {
    if (option == name) value = &given;
  }
  return value;
}

int command_error(const char* command, const std::string& text, int status) {
  std::fprintf(stderr, "korvel-deck %s: %s\n", command, text.c_str());
  return status;
}

int command_help(const char* usage) {
  std::fputs(usage, stdout);
  return 0;
}

}  // namespace korvel::deck

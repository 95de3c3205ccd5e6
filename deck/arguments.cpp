/*
 * Turns a subcommand's option rules into the shared parser's form and gathers what that parser
 * reports into one Arguments. Options are kept in the order given, under the names their rules
 * use, and looked up afterwards by those names. Help counts as a successful parse, so a caller has
 * to look at the help flag before using the words.
 */
#include "deck/arguments.h"

#include <cstdio>
#include <cstring>

#include "command_line/options.h"

namespace korvel::deck {

// The rules as the command line's rows: "-o" is a short option, "--row" a
// long one. Every program reads its options the one way.
bool parse_arguments(int argc, char** argv, const OptionRule* rules, int rule_count, Arguments& out,
                     std::string& error) {
  // One spec for each rule in the same order, so the row handed to the callback also indexes the
  // rules.
  std::vector<OptionSpec> specs;
  for (int r = 0; r < rule_count; ++r) {
    const std::string name = rules[r].name;
    OptionSpec form;
    if (name.starts_with("--")) {
      // "--row" becomes the name "row", and "-o" the letter 'o'.
      form.name = name.substr(2);
    } else {
      form.letter = name[1];
    }
    form.value = rules[r].takes_value ? "VALUE" : "";
    specs.push_back(form);
  }
  struct Context {
    const OptionRule* rules;
    Arguments& out;
  } context{rules, out};
  auto take = [](void* c, std::size_t row, const std::string& value) {
    auto& self = *static_cast<Context*>(c);
    // Stored with its dashes, as option_value compares the whole name.
    self.out.options.emplace_back(self.rules[row].name, value);
    return true;
  };
  const ParseResult result =
      parse_command_line(argc, argv, specs, take, &context, &out.words, &error, false);
  out.help = result == ParseResult::help;
  return result != ParseResult::error;
}

const std::string* option_value(const Arguments& arguments, const char* name) {
  const std::string* value = nullptr;
  // Goes on to the end, so "--row 3 --row 5" gives 5. The pointer is into `arguments` and lasts
  // only as long as its options stay unchanged.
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

bool read_command_line(const char* command, int argc, char** argv, const OptionRule* rules,
                       int rule_count, const char* usage, Arguments& out, int& status) {
  std::string error;
  if (!parse_arguments(argc, argv, rules, rule_count, out, error)) {
    status = command_error(command, error, 2);
    return false;
  }
  if (out.help) {
    status = command_help(usage);
    return false;
  }
  return true;
}

}  // namespace korvel::deck

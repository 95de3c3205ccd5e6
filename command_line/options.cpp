#include "command_line/options.h"

#include <getopt.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "command_line/version.h"
#include "text/shown_safely.h"

namespace korvel {

namespace {

// getopt_long's val of a table row is this plus its index, so no short
// option can be mistaken for one.
constexpr int first_row_value = 256;
// The usage's column where what an option does begins.
constexpr std::size_t help_column = 20;

bool is_choice(const OptionSpec& option, std::string_view word) {
  return std::find(option.choices.begin(), option.choices.end(), word) != option.choices.end();
}

// A value the row's choices allow: one of them, or a list of them.
bool allowed(const OptionSpec& option, const std::string& value) {
  if (option.choices.empty()) return true;
  if (!option.list) return is_choice(option, value);
  for (std::size_t start = 0; start <= value.size();) {
    const std::size_t comma = std::min(value.find(',', start), value.size());
    if (!is_choice(option, std::string_view(value).substr(start, comma - start))) return false;
    start = comma + 1;
  }
  return true;
}

struct LongOptions {
  std::vector<option> entries;
  std::string letters;        // getopt's string of short options
  int help = 0, version = 0;  // the vals of --help and --version (-1: none)
};

LongOptions long_options_for(const std::vector<OptionSpec>& options, bool with_version) {
  LongOptions table;
  table.letters = with_version ? ":hV" : ":h";
  for (std::size_t row = 0; row < options.size(); ++row) {
    const OptionSpec& form = options[row];
    if (form.letter != 0) {
      table.letters += form.letter;
      if (!form.value.empty()) table.letters += ':';
    }
    if (form.name.empty()) continue;
    table.entries.push_back({form.name.c_str(),
                             form.value.empty() ? no_argument : required_argument, nullptr,
                             first_row_value + static_cast<int>(row)});
  }
  table.help = first_row_value + static_cast<int>(options.size());
  table.version = with_version ? table.help + 1 : -1;
  table.entries.push_back({"help", no_argument, nullptr, table.help});
  if (with_version) table.entries.push_back({"version", no_argument, nullptr, table.version});
  table.entries.push_back({nullptr, 0, nullptr, 0});
  return table;
}

// The row of what getopt_long returned for an option of the table.
std::size_t row_of(int c, const std::vector<OptionSpec>& options) {
  if (c >= first_row_value) return static_cast<std::size_t>(c - first_row_value);
  std::size_t row = 0;
  while (options[row].letter != c) ++row;
  return row;
}

// How many long options begin with what was typed.
int options_starting_with(const std::string& typed, const LongOptions& table) {
  int count = 0;
  for (const option& entry : table.entries) {
    if (entry.name != nullptr && std::string_view(entry.name).starts_with(typed)) ++count;
  }
  return count;
}

// The name of a long option as typed, without "--" and value.
std::string option_word(std::string_view typed) {
  if (!typed.starts_with("--")) return "";
  typed.remove_prefix(2);
  return std::string(typed.substr(0, typed.find('=')));
}

// What getopt_long stopped at ('?' or ':' for a missing value), said as the
// GNU tools say it; arg is the word it stopped at.
std::string getopt_error(int code, const char* arg, int short_option, const LongOptions& table) {
  const bool is_long = std::string_view(arg).starts_with("--");
  std::string name = is_long ? arg : std::string("-") + static_cast<char>(short_option);
  if (is_long && name.find('=') != std::string::npos) name.resize(name.find('='));
  if (code == '?' && is_long && short_option == 0 &&
      options_starting_with(option_word(arg), table) > 1) {
    return "option '" + shown_safely(name) + "' is ambiguous";
  }
  name = shown_safely(name);
  if (code == ':') return "option '" + name + "' requires a value";
  // glibc reports a value given to a flag as '?' with that flag in optopt.
  if (is_long && short_option >= first_row_value) return "option '" + name + "' takes no value";
  return "unrecognized option '" + name + "'";
}

// "  --name VALUE" as the usage shows it.
std::string option_heading(const OptionSpec& option) {
  std::string heading = "  ";
  if (option.letter != 0) heading += std::string("-") + option.letter;
  if (option.letter != 0 && !option.name.empty()) heading += ", ";
  if (!option.name.empty()) heading += "--" + option.name;
  std::string value = option.value;
  if (!option.choices.empty()) {
    value.clear();
    for (const std::string& choice : option.choices) value += (value.empty() ? "" : "|") + choice;
    if (option.list) value += "[,...]";
  }
  if (!value.empty()) heading += " " + value;
  return heading;
}

void append_option(std::string& text, const std::string& heading, std::string_view help) {
  text += heading;
  bool first = true;
  for (std::size_t start = 0; start < help.size();) {
    const std::size_t end = std::min(help.find('\n', start), help.size());
    if (!first || heading.size() + 1 >= help_column) {
      text += "\n" + std::string(help_column, ' ');
    } else {
      text += std::string(help_column - heading.size(), ' ');
    }
    text += help.substr(start, end - start);
    first = false;
    start = end + 1;
  }
  text += "\n";
}

}  // namespace

ParseResult parse_command_line(
    int argc, const char* const* argv, const std::vector<OptionSpec>& options,
    bool (*take)(void* context, std::size_t row, const std::string& value), void* context,
    std::vector<std::string>* words, std::string* error, bool with_version) {
  const LongOptions table = long_options_for(options, with_version);
  // getopt_long permutes the array of pointers, never the strings.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) args.push_back(const_cast<char*>(argv[i]));
  args.push_back(nullptr);
  optind = 0;  // a full restart of getopt's own state
  opterr = 0;
  for (;;) {
    int found = -1;
    const int c =
        getopt_long(argc, args.data(), table.letters.c_str(), table.entries.data(), &found);
    if (c == -1) break;
    if (c == 'h' || c == table.help) return ParseResult::help;
    if ((with_version && c == 'V') || c == table.version) return ParseResult::version;
    if (c == '?' || c == ':') {
      *error = getopt_error(c, args[static_cast<std::size_t>(optind - 1)], optopt, table);
      return ParseResult::error;
    }
    const std::size_t row = row_of(c, options);
    const OptionSpec& form = options[row];
    const std::string value = form.value.empty() ? "" : optarg;
    if (!allowed(form, value) || !take(context, row, value)) {
      const std::string name =
          form.name.empty() ? std::string("-") + form.letter : "--" + form.name;
      *error = "invalid value '" + shown_safely(value) + "' for option '" + name + "'";
      return ParseResult::error;
    }
  }
  for (int index = optind; index < argc; ++index) words->emplace_back(args[index]);
  return ParseResult::run;
}

std::string usage_text(const ProgramUsage& usage, const std::vector<OptionSpec>& options) {
  std::string text = "Usage: " + usage.program + " " + usage.synopsis + "\n";
  text += usage.about;
  text += "\n";
  for (const OptionSpec& option : options) append_option(text, option_heading(option), option.help);
  append_option(text, "  -h, --help", "show this help and exit");
  append_option(text, "  -V, --version", "show the version and exit");
  if (!usage.after.empty()) text += "\n" + usage.after;
  return text;
}

bool answer_parse(ParseResult result, const std::string& usage, const char* program,
                  const std::string& error, int* exit_status) {
  *exit_status = 0;
  if (result == ParseResult::help) std::fputs(usage.c_str(), stdout);
  if (result == ParseResult::version) std::fputs(version_text_of(program).c_str(), stdout);
  if (result == ParseResult::error) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program, error.c_str(),
                 program);
    *exit_status = 2;
  }
  return result == ParseResult::run;
}

bool parse_decimal(const std::string& text, std::uint64_t max, std::uint64_t* out) {
  if (text.empty() || text.size() > 19) return false;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > max) return false;
  *out = value;
  return true;
}

}  // namespace korvel

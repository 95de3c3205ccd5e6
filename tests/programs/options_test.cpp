/*
 * Runs the command-line parsers of the terminal, headless and console programs on short argument
 * lists and checks the outcome, the stored options and the error text. A helper puts a program
 * name in front and calls the terminal or headless parser; the console fills an options type of
 * its own, so its test calls that parser directly. One test passes the parser's result and error
 * on to answer_parse to see the message and exit status. The usage tests hold the help text
 * against the option tables.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console/console_options.h"
#include "programs/headless/export_run.h"
#include "programs/headless/headless_options.h"
#include "programs/korvel_options.h"

namespace korvel::test {
namespace {

enum class ProgramKind { terminal, headless };

// Both programs' options in one place, each filled by its own parser.
struct Parsed {
  // Only the options of the program asked for are filled; the other set keeps its initial values.
  ParseResult result;
  KorvelOptions options;
  HeadlessOptions headless;
  std::string error;
};

// The parsers expect arguments as main gets them, so a program name goes in at index 0. The list
// is taken by value, which leaves the caller's own list, such as a row of a case table, unchanged.
Parsed parse(std::vector<const char*> args, ProgramKind kind = ProgramKind::terminal) {
  args.insert(args.begin(), "korvel");
  Parsed parsed;
  const int argc = static_cast<int>(args.size());
  parsed.result = kind == ProgramKind::terminal
                      ? parse_korvel_options(argc, args.data(), parsed.options, &parsed.error)
                      : parse_headless_options(argc, args.data(), parsed.headless, &parsed.error);
  return parsed;
}

TEST(Options, ValuesAndPatterns) {
  // Values come both as the next word and after "=". The word --seed appears twice: first as an
  // option taking 42, then behind "--" as a pattern, which must not disturb the seed already read.
  Parsed p = parse({"--seed", "42", "deck/*", "--no-mouse", "-", "--colors=256", "--printer",
                    "|lp -d x", "--", "--seed"});
  ASSERT_EQ(p.result, ParseResult::run) << p.error;
  EXPECT_TRUE(p.options.show.has_seed);
  EXPECT_EQ(p.options.show.seed, 42u);
  EXPECT_FALSE(p.options.mouse);
  EXPECT_EQ(p.options.colors, ColorDepth::palette256);
  EXPECT_TRUE(p.options.has_printer);
  EXPECT_EQ(p.options.printer, "|lp -d x");
  // Options may follow the patterns; "-" is a pattern, and after "--" so is
  // a word that looks like an option.
  EXPECT_EQ(p.options.show.patterns, (std::vector<std::string>{"deck/*", "-", "--seed"}));
}

TEST(Options, DoubleDashEndsTheOptions) {
  // 4294967295 is the largest 32-bit unsigned value. One more is refused, as a row of the error
  // cases below shows.
  Parsed p = parse({"--seed=4294967295", "--", "--no-mouse"});
  ASSERT_EQ(p.result, ParseResult::run) << p.error;
  EXPECT_EQ(p.options.show.seed, 4294967295u);
  EXPECT_TRUE(p.options.mouse);
  EXPECT_EQ(p.options.show.patterns, std::vector<std::string>{"--no-mouse"});
}

TEST(Options, OptionsAfterPatternsAndAbbreviations) {
  // A long option may be cut short as long as one option alone fits, and a cut name still takes
  // its value after "=" or as the next word.
  Parsed p = parse({"examples/01WELCOM.DEB", "--no-m", "--see=7", "--char", "ascii", "--fo"});
  ASSERT_EQ(p.result, ParseResult::run) << p.error;
  EXPECT_FALSE(p.options.mouse);
  EXPECT_EQ(p.options.show.seed, 7u);
  EXPECT_EQ(p.options.charset, Charset::ascii);
  EXPECT_TRUE(p.options.force);
  EXPECT_EQ(p.options.show.patterns, std::vector<std::string>{"examples/01WELCOM.DEB"});
  EXPECT_EQ(parse({"--hel"}).result, ParseResult::help);
  EXPECT_EQ(parse({"deck", "--vers"}, ProgramKind::headless).result, ParseResult::version);
  EXPECT_EQ(parse({"--charset=utf8"}).options.charset, Charset::utf8);
  EXPECT_EQ(parse({}).options.charset, Charset::automatic);
}

TEST(Options, ColourDepths) {
  const std::pair<const char*, ColorDepth> cases[] = {{"auto", ColorDepth::automatic},
                                                      {"24bit", ColorDepth::truecolor},
                                                      {"256", ColorDepth::palette256},
                                                      {"16", ColorDepth::basic16}};
  for (const auto& [name, depth] : cases) {
    Parsed p = parse({"--colors", name});
    ASSERT_EQ(p.result, ParseResult::run) << name;
    EXPECT_EQ(p.options.colors, depth) << name;
  }
}

TEST(Options, HeadlessValues) {
  // The time of day is stored as seconds since midnight: 08:30:05 becomes 28800 + 1800 + 5 =
  // 30605.
  Parsed p = parse({"--limit", "2500", "--start=08:30:05", "--script", "run.txt", "--snapshots",
                    "out", "--printer=listing.txt", "deck"},
                   ProgramKind::headless);
  ASSERT_EQ(p.result, ParseResult::run) << p.error;
  EXPECT_TRUE(p.headless.has_limit);
  EXPECT_EQ(p.headless.limit_ms, 2500);
  EXPECT_TRUE(p.headless.has_start);
  EXPECT_EQ(p.headless.start_seconds, 8 * 3600 + 30 * 60 + 5);
  EXPECT_EQ(p.headless.script, "run.txt");
  EXPECT_EQ(p.headless.snapshots, "out");
  EXPECT_EQ(p.headless.printer, "listing.txt");
  EXPECT_EQ(p.headless.show.patterns, std::vector<std::string>{"deck"});
}

TEST(Options, HelpAndVersion) {
  // Help is answered as soon as it is met, so the unknown option behind it does not turn the
  // result into an error.
  EXPECT_EQ(parse({"--help", "--bogus"}).result, ParseResult::help);
  EXPECT_EQ(parse({"-h"}).result, ParseResult::help);
  EXPECT_EQ(parse({"--version"}).result, ParseResult::version);
  EXPECT_EQ(parse({"-V"}, ProgramKind::headless).result, ParseResult::version);
}

TEST(Options, ErrorsNameTheOption) {
  struct Case {
    std::vector<const char*> args;
    ProgramKind kind;
    // A piece the message must contain: the rejected value where the value is at fault, otherwise
    // the option.
    const char* in_error;
  };
  // The numeric rows sit at the edges: 4294967296 is one past 32 bits, 24:00:00 one second past
  // the last time of day, and 8:30:05 lacks the two-digit hour. "--s" fits --script, --snapshots
  // and --start, hence ambiguous. "--for" does select --force, but the message quotes the option
  // as it was typed. Some options are good in one program and unknown in the other, which is why
  // each row names its program.
  const Case cases[] = {
      {{"--bogus"}, ProgramKind::terminal, "--bogus"},
      {{"-x"}, ProgramKind::terminal, "-x"},
      {{"--seed"}, ProgramKind::terminal, "--seed"},
      {{"--seed", "12x"}, ProgramKind::terminal, "12x"},
      {{"--seed", "4294967296"}, ProgramKind::terminal, "4294967296"},
      {{"--seed="}, ProgramKind::terminal, "--seed"},
      {{"--colors", "8"}, ProgramKind::terminal, "8"},
      {{"--no-mouse=yes"}, ProgramKind::terminal, "--no-mouse"},
      {{"--printer="}, ProgramKind::terminal, "--printer"},
      {{"--script", "s"}, ProgramKind::terminal, "--script"},
      {{"--colors", "16"}, ProgramKind::headless, "--colors"},
      {{"--limit", "-5"}, ProgramKind::headless, "-5"},
      {{"--start", "24:00:00"}, ProgramKind::headless, "24:00:00"},
      {{"--start", "8:30:05"}, ProgramKind::headless, "8:30:05"},
      {{"--start", "08:60:00"}, ProgramKind::headless, "08:60:00"},
      {{"--s", "1"}, ProgramKind::headless, "'--s' is ambiguous"},
      {{"--charset", "latin1"}, ProgramKind::terminal, "latin1"},
      {{"--charset", "ascii"}, ProgramKind::headless, "--charset"},
      {{"--force"}, ProgramKind::headless, "--force"},
      {{"--for=1"}, ProgramKind::terminal, "'--for' takes no value"},
      {{"deck", "--seed"}, ProgramKind::terminal, "'--seed' requires a value"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args, c.kind);
    EXPECT_EQ(p.result, ParseResult::error) << c.args[0];
    EXPECT_NE(p.error.find(c.in_error), std::string::npos) << p.error;
  }
}

TEST(Options, ExportValuesComeFromTheirTables) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
  };
  // Names must match in case, so PNG fails where png passes. A --format list fails as a whole on
  // an empty entry, as in "txt,,png", or on a name from the wrong table: cast is an export kind
  // but not a snapshot format.
  const Case cases[] = {
      {{"--export", "png"}, true},         {{"--export", "cast"}, true},
      {{"--export", "gif"}, false},        {{"--export", "PNG"}, false},
      {{"--format", "cells,png"}, true},   {{"--format", "txt,,png"}, false},
      {{"--format", "cells,cast"}, false}, {{"--pages", "all"}, true},
      {{"--pages", "some"}, false},        {{"--font-width", "9"}, true},
      {{"--font-width", "10"}, false},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args, ProgramKind::headless);
    EXPECT_EQ(p.result, c.ok ? ParseResult::run : ParseResult::error) << c.args[1];
  }
  Parsed p = parse({"--pages=all", "--font-width=9", "--format=html", "--export=html"},
                   ProgramKind::headless);
  EXPECT_TRUE(p.headless.all_pages);
  EXPECT_EQ(p.headless.font_width, 9);
  EXPECT_EQ(p.headless.snapshot_formats, "html");
  EXPECT_EQ(p.headless.export_kind, "html");
  // Every kind of the export table is one --export takes and its usage names.
  const std::string usage = headless_usage();
  for (std::size_t k = 0; k < export_kind_count; ++k) {
    const char* name = export_kinds[k].name;
    EXPECT_EQ(parse({"--export", name}, ProgramKind::headless).result, ParseResult::run) << name;
    // The usage must hold the name, a colon and the description up to the end of the line, so
    // changing a description in the table without the usage following it fails here.
    EXPECT_NE(usage.find(std::string(name) + ": " + export_kinds[k].what + "\n"), std::string::npos)
        << name;
  }
}

TEST(Options, TheConsoleTakesOneSocket) {
  struct Case {
    std::vector<const char*> args;
    ParseResult result;
    const char* in_error;
  };
  // Exactly one SOCKET is needed, and too few and too many have messages of their own. A name
  // starting with a dash can be given behind "--". Help and version are answered without the count
  // being held against them.
  const Case cases[] = {
      {{"talk"}, ParseResult::run, ""},
      {{"--", "-odd"}, ParseResult::run, ""},
      {{}, ParseResult::error, "give the SOCKET"},
      {{"a", "b"}, ParseResult::error, "give one SOCKET"},
      {{"--bogus"}, ParseResult::error, "'--bogus'"},
      {{"--he"}, ParseResult::help, ""},
      {{"-V", "x"}, ParseResult::version, ""},
  };
  for (const Case& c : cases) {
    // The rows are const, so the program name is put into a copy.
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "korvel-console");
    ConsoleOptions options;
    std::string error;
    const ParseResult result =
        parse_console_options(static_cast<int>(args.size()), args.data(), options, &error);
    EXPECT_EQ(result, c.result) << error;
    EXPECT_NE(error.find(c.in_error), std::string::npos) << error;
  }
}

TEST(Options, UsageShowsEachOptionOnceWithItsChoices) {
  struct Case {
    std::string usage;
    std::vector<OptionSpec> specs;
  };
  const Case cases[] = {{korvel_usage(), specs_of(korvel_option_rows())},
                        {headless_usage(), specs_of(headless_option_rows())},
                        {console_usage(), specs_of(console_option_rows())}};
  for (const Case& c : cases) {
    for (const OptionSpec& form : c.specs) {
      // The line break and indent tie the match to the start of an option's entry, so a mention
      // inside another option's description does not count.
      const std::string heading = "\n  --" + form.name;
      // An option with a value must have a space after its name, where the value's placeholder or
      // choices begin; one without a value may end its line there.
      const std::size_t at = c.usage.find(heading + (form.value.empty() ? "" : " "));
      ASSERT_NE(at, std::string::npos) << form.name;
      // The search resumes one character past the first heading, so a hit means the option is
      // listed twice.
      EXPECT_EQ(c.usage.find(heading + " ", at + 1), std::string::npos) << form.name;
      if (!form.choices.empty()) {
        // Skips the heading and one space to reach the choices. For --colors the heading is 11
        // characters long, so the text from at + 12 must start with "auto|".
        EXPECT_EQ(c.usage.compare(at + heading.size() + 1, form.choices[0].size() + 1,
                                  form.choices[0] + "|"),
                  0)
            << form.name;
      }
    }
    // These entries begin with the short form, so the heading built in the loop would not find
    // them.
    EXPECT_NE(c.usage.find("\n  -h, --help "), std::string::npos);
    EXPECT_NE(c.usage.find("\n  -V, --version "), std::string::npos);
  }
  EXPECT_NE(korvel_usage().find("--colors auto|24bit|256|16\n"), std::string::npos);
  EXPECT_NE(headless_usage().find("--format cells|txt|png|html[,...]"), std::string::npos);
}

TEST(Options, AnUnknownOptionExitsWithTwoAndAHint) {
  Parsed p = parse({"--frobnicate", "deck"});
  // Starts at a value that is not expected, so the 2 checked below must have been set by
  // answer_parse.
  int status = -1;
  testing::internal::CaptureStderr();
  bool go_on = answer_parse(p.result, korvel_usage(), "korvel", p.error, &status);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(go_on);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(err,
            "korvel: unrecognized option '--frobnicate'\n"
            "Try 'korvel --help' for more information.\n");
}

TEST(Options, UsageListsOnlyTheProgramsOwnOptions) {
  std::string terminal = korvel_usage();
  std::string headless = headless_usage();
  EXPECT_NE(terminal.find("--colors"), std::string::npos);
  EXPECT_EQ(terminal.find("--script"), std::string::npos);
  EXPECT_EQ(headless.find("--colors"), std::string::npos);
  // These come from the headless side; --script stands for them in the check that the terminal
  // usage stays free of foreign options.
  for (const char* name : {"--script", "--snapshots", "--limit", "--start"}) {
    EXPECT_NE(headless.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace korvel::test

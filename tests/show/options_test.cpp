/*
 * Checks how command lines turn into a ProgramOptions, for both kinds of program, the terminal one
 * and the headless one. Most tests go through the parse() helper, which supplies the program name
 * and returns result, options and error text together. The later tests cover what a user sees: the
 * message and exit status for a bad option, and the usage text. The two kinds accept different
 * options, so many cases state which kind they are for.
 */
#include "show/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvel {
namespace {

struct Parsed {
  ParseResult result;
  ProgramOptions options;
  std::string error;
};

// The program name goes in front because argument 0 is not parsed as an option. The array has no
// null pointer after its last entry, so argc alone marks the end.
Parsed parse(std::vector<const char*> args, ProgramKind kind = ProgramKind::terminal) {
  args.insert(args.begin(), "korvel");
  Parsed parsed;
  parsed.result = parse_options(static_cast<int>(args.size()), args.data(), kind, parsed.options,
                                &parsed.error);
  return parsed;
}

// Values come both as a separate word and after an equals sign. The printer value holds blanks and
// must arrive as one string, just as the shell would hand it over.
TEST(Options, ValuesAndPatterns) {
  Parsed p = parse({"--seed", "42", "deck/*", "--no-mouse", "-", "--colors=256", "--printer",
                    "|lp -d x", "--", "--seed"});
  // Stops the test on a parse error and prints its text, since the values checked below mean
  // little after a failed parse.
  ASSERT_EQ(p.result, ParseResult::run) << p.error;
  EXPECT_TRUE(p.options.has_seed);
  EXPECT_EQ(p.options.seed, 42u);
  EXPECT_FALSE(p.options.mouse);
  EXPECT_EQ(p.options.colors, ColorDepth::palette256);
  EXPECT_TRUE(p.options.has_printer);
  EXPECT_EQ(p.options.printer, "|lp -d x");
  // Options may follow the patterns; "-" is a pattern, and after "--" so is
  // a word that looks like an option.
  EXPECT_EQ(p.options.patterns, (std::vector<std::string>{"deck/*", "-", "--seed"}));
}

// 4294967295 is the largest seed that 32 bits hold; the error table below has the next number
// refused. Because --no-mouse follows the double dash, it becomes a pattern and the mouse stays
// on.
TEST(Options, DoubleDashEndsTheOptions) {
  Parsed p = parse({"--seed=4294967295", "--", "--no-mouse"});
  ASSERT_EQ(p.result, ParseResult::run) << p.error;
  EXPECT_EQ(p.options.seed, 4294967295u);
  EXPECT_TRUE(p.options.mouse);
  EXPECT_EQ(p.options.patterns, std::vector<std::string>{"--no-mouse"});
}

// An abbreviation works as long as a single option of that program kind begins with it, and it may
// carry a value after an equals sign, as --see=7 does.
TEST(Options, OptionsAfterPatternsAndAbbreviations) {
  Parsed p = parse({"examples/01WELCOM.DEB", "--no-m", "--see=7", "--char", "ascii", "--fo"});
  ASSERT_EQ(p.result, ParseResult::run) << p.error;
  EXPECT_FALSE(p.options.mouse);
  EXPECT_EQ(p.options.seed, 7u);
  EXPECT_EQ(p.options.charset, Charset::ascii);
  EXPECT_TRUE(p.options.force);
  EXPECT_EQ(p.options.patterns, std::vector<std::string>{"examples/01WELCOM.DEB"});
  EXPECT_EQ(parse({"--hel"}).result, ParseResult::help);
  EXPECT_EQ(parse({"deck", "--vers"}, ProgramKind::headless).result, ParseResult::version);
  EXPECT_EQ(parse({"--charset=utf8"}).options.charset, Charset::utf8);
  // An empty command line leaves the character set at automatic.
  EXPECT_EQ(parse({}).options.charset, Charset::automatic);
}

TEST(Options, ColourDepths) {
  const std::pair<const char*, ColorDepth> cases[] = {{"auto", ColorDepth::automatic},
                                                      {"24bit", ColorDepth::truecolor},
                                                      {"256", ColorDepth::palette256},
                                                      {"16", ColorDepth::basic16}};
  // The names are the words a user types, and they differ from the enumerators: 24bit stands for
  // truecolor, for example.
  for (const auto& [name, depth] : cases) {
    Parsed p = parse({"--colors", name});
    ASSERT_EQ(p.result, ParseResult::run) << name;
    EXPECT_EQ(p.options.colors, depth) << name;
  }
}

// The flags has_limit and has_start record that a value was given, apart from the value itself.
TEST(Options, HeadlessValues) {
  Parsed p = parse({"--limit", "2500", "--start=08:30:05", "--script", "run.txt", "--snapshots",
                    "out", "--printer=listing.txt", "deck"},
                   ProgramKind::headless);
  ASSERT_EQ(p.result, ParseResult::run) << p.error;
  EXPECT_TRUE(p.options.has_limit);
  EXPECT_EQ(p.options.limit_ms, 2500);
  EXPECT_TRUE(p.options.has_start);
  // The time of day is kept as seconds since midnight, 30605 for 08:30:05.
  EXPECT_EQ(p.options.start_seconds, 8 * 3600 + 30 * 60 + 5);
  EXPECT_EQ(p.options.script, "run.txt");
  EXPECT_EQ(p.options.snapshots, "out");
  EXPECT_EQ(p.options.printer, "listing.txt");
}

TEST(Options, HelpAndVersion) {
  // Help is answered as soon as it is met, so the unknown option after it is not reported.
  EXPECT_EQ(parse({"--help", "--bogus"}).result, ParseResult::help);
  EXPECT_EQ(parse({"-h"}).result, ParseResult::help);
  EXPECT_EQ(parse({"--version"}).result, ParseResult::version);
  EXPECT_EQ(parse({"-V"}, ProgramKind::headless).result, ParseResult::version);
}

TEST(Options, ErrorsNameTheOption) {
  struct Case {
    std::vector<const char*> args;
    ProgramKind kind;
    const char* in_error;
  };
  // Numbers must be whole and in range: 12x has a tail, and 4294967296 is one more than a seed can
  // hold. A start time needs two digits in each part and hours up to 23. An option of the other
  // program kind is an error, as --script is for the terminal. In the headless program --s could
  // be --seed or --script, among others, so it is ambiguous.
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
    // Looks for a part of the message only, so its wording can change as long as it still names
    // the option or value at fault.
    EXPECT_NE(p.error.find(c.in_error), std::string::npos) << p.error;
  }
}

TEST(Options, AnUnknownOptionExitsWithTwoAndAHint) {
  const char* args[] = {"korvel", "--frobnicate", "deck"};
  ProgramOptions options;
  // Starts at a value the call is not expected to give, so the 2 checked below must have been
  // written by it.
  int status = -1;
  testing::internal::CaptureStderr();
  // False means that the caller has to end with the status given; the message has already gone to
  // standard error.
  bool go_on = parse_or_answer(3, args, ProgramKind::terminal, options, &status);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(go_on);
  EXPECT_EQ(status, 2);
  // Compares the whole output, so an extra line or a different program name fails too.
  EXPECT_EQ(err,
            "korvel: unrecognized option '--frobnicate'\n"
            "Try 'korvel --help' for more information.\n");
}

// Takes --colors and --script as the samples of options that must not show up in the other
// program's usage text.
TEST(Options, UsageListsOnlyTheProgramsOwnOptions) {
  std::string terminal = usage_text(ProgramKind::terminal);
  std::string headless = usage_text(ProgramKind::headless);
  EXPECT_NE(terminal.find("--colors"), std::string::npos);
  EXPECT_EQ(terminal.find("--script"), std::string::npos);
  EXPECT_EQ(headless.find("--colors"), std::string::npos);
  for (const char* name : {"--script", "--snapshots", "--limit", "--start"}) {
    EXPECT_NE(headless.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace korvel

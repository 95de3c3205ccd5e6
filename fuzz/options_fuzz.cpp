// Command lines from anywhere, for each program's table: parsing always ends in a
// result, is the same every time (getopt's state is restarted), leaves the
// words as they were, keeps the patterns in their order, and an error is
// one short line that prints as text whatever bytes it quotes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console_options.h"
#include "fuzz/checks.h"
#include "programs/headless/headless_options.h"
#include "programs/korvel_options.h"
#include "text/shown_safely.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {

// The order matters: the first input byte modulo 3 is cast to this type, so 0 is korvel, 1
// headless and 2 console. A fourth program needs that modulo changed as well.
enum class Program { korvel, headless, console };

// One parse fills the options of one program and leaves the other two at their defaults. words()
// relies on this: it takes the first list that is not empty, and the reference it returns lives
// only as long as this object.
struct Parsed {
  ParseResult result;
  std::string error;
  KorvelOptions korvel;
  HeadlessOptions headless;
  ConsoleOptions console;
  const std::vector<std::string>& words() const {
    return !korvel.show.patterns.empty()     ? korvel.show.patterns
           : !headless.show.patterns.empty() ? headless.show.patterns
                                             : console.words;
  }
};

// argv points into the strings of words, so they must stay alive and unchanged during the call.
Parsed parse(const std::vector<std::string>& words, Program program) {
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  const int argc = static_cast<int>(argv.size());
  Parsed p;
  if (program == Program::korvel) {
    p.result = parse_korvel_options(argc, argv.data(), p.korvel, &p.error);
  } else if (program == Program::headless) {
    p.result = parse_headless_options(argc, argv.data(), p.headless, &p.error);
  } else {
    p.result = parse_console_options(argc, argv.data(), p.console, &p.error);
  }
  return p;
}

// Options of a program that was not parsed hold their defaults on both sides and compare equal.
// The fields are listed by hand: a new option is compared only once it is added here.
bool same(const Parsed& a, const Parsed& b) {
  const KorvelOptions& x = a.korvel;
  const KorvelOptions& y = b.korvel;
  const HeadlessOptions& h = a.headless;
  const HeadlessOptions& k = b.headless;
  return a.result == b.result && a.error == b.error && a.words() == b.words() &&
         x.show.has_seed == y.show.has_seed && x.show.seed == y.show.seed && x.mouse == y.mouse &&
         x.colors == y.colors && x.charset == y.charset && x.force == y.force &&
         x.printer == y.printer && x.record == y.record && x.console == y.console &&
         h.script == k.script && h.snapshots == k.snapshots && h.limit_ms == k.limit_ms &&
         h.start_seconds == k.start_seconds && h.shell_time_ms == k.shell_time_ms &&
         h.export_kind == k.export_kind && h.output == k.output &&
         h.snapshot_formats == k.snapshot_formats;
}

// The patterns are words of the command line, in its order.
bool in_order(const std::vector<std::string>& patterns, const std::vector<std::string>& words) {
  // Starts at 1 to pass over the program's name.
  std::size_t at = 1;
  for (const std::string& pattern : patterns) {
    while (at < words.size() && words[at] != pattern) ++at;
    if (at == words.size()) return false;
    // Steps past the matched word so that it cannot serve two patterns. With the words korvel a -x
    // b, the patterns a b match at 1 and 3, but b a fails: after b nothing is left to search.
    ++at;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto kind = static_cast<Program>(data[0] % 3);
  // NUL ends each word, as in argv.
  std::vector<std::string> words{"korvel"};
  std::string word;
  for (std::size_t i = 1; i < size; ++i) {
    // Two NULs in a row give an empty word, as an empty argument would.
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  // The last word needs no NUL, and a NUL at the very end adds no empty word after it. An input of
  // one byte gets one empty word, so argc is always at least 2.
  if (!word.empty() || size == 1) words.push_back(word);
  const std::vector<std::string> before = words;
  const Parsed first = parse(words, kind);
  check(words == before, "parsing changed the words");
  // Runs in the same process as the first parse, so any state left over from that one would show
  // as a difference.
  check(same(first, parse(words, kind)), "a second parse gives another result");
  if (first.result == ParseResult::error) {
    check(!first.error.empty(), "an error without its description");
    check(fuzz::only_printable(first.error), "an error that acts on the terminal");
    check(first.error.size() <= 2 * shown_value_limit + 100, "an error longer than a line or two");
  } else {
    check(first.error.empty(), "a description without an error");
  }
  if (first.result == ParseResult::run) {
    check(in_order(first.words(), words), "patterns out of the command line's order");
  }
  return 0;
}

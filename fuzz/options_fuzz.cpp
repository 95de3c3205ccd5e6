// Command lines from anywhere, for both programs: parsing always ends in a
// result, is the same every time (getopt's state is restarted), leaves the
// words as they were, keeps the patterns in their order, and an error is
// one short line that prints as text whatever bytes it quotes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/checks.h"
#include "show/options.h"
#include "show/shown_safely.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {

struct Parsed {
  ParseResult result;
  std::string error;
  ProgramOptions options;
};

Parsed parse(const std::vector<std::string>& words, ProgramKind kind) {
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  Parsed p;
  p.result = parse_options(static_cast<int>(argv.size()), argv.data(), kind, p.options, &p.error);
  return p;
}

bool same(const Parsed& a, const Parsed& b) {
  const ProgramOptions& x = a.options;
  const ProgramOptions& y = b.options;
  return a.result == b.result && a.error == b.error && x.patterns == y.patterns &&
         x.has_seed == y.has_seed && x.seed == y.seed && x.mouse == y.mouse &&
         x.colors == y.colors && x.charset == y.charset && x.force == y.force &&
         x.printer == y.printer && x.script == y.script && x.snapshots == y.snapshots &&
         x.limit_ms == y.limit_ms && x.start_seconds == y.start_seconds &&
         x.shell_time_ms == y.shell_time_ms && x.export_kind == y.export_kind &&
         x.output == y.output && x.record == y.record;
}

// The patterns are words of the command line, in its order.
bool in_order(const std::vector<std::string>& patterns, const std::vector<std::string>& words) {
  std::size_t at = 1;
  for (const std::string& pattern : patterns) {
    while (at < words.size() && words[at] != pattern) ++at;
    if (at == words.size()) return false;
    ++at;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const ProgramKind kind = data[0] & 1 ? ProgramKind::headless : ProgramKind::terminal;
  // NUL ends each word, as in argv.
  std::vector<std::string> words{kind == ProgramKind::headless ? "korvel-headless" : "korvel"};
  std::string word;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (!word.empty() || size == 1) words.push_back(word);
  const std::vector<std::string> before = words;
  const Parsed first = parse(words, kind);
  check(words == before, "parsing changed the words");
  check(same(first, parse(words, kind)), "a second parse gives another result");
  if (first.result == ParseResult::error) {
    check(!first.error.empty(), "an error without its description");
    check(fuzz::only_printable(first.error), "an error that acts on the terminal");
    check(first.error.size() <= 2 * shown_value_limit + 100, "an error longer than a line or two");
  } else {
    check(first.error.empty(), "a description without an error");
  }
  if (first.result == ParseResult::run) {
    check(in_order(first.options.patterns, words), "patterns out of the command line's order");
  }
  return 0;
}

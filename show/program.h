// The show from the patterns to its exit status; both programs end here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "show/show_list.h"

namespace korvel {

inline constexpr int exit_shown = 0;
inline constexpr int exit_usage = 2;
inline constexpr int exit_no_files = 4;

inline constexpr int max_typed_length = 79;

// What a program asks of the show: the patterns of its command line and
// the seed of the transitions.
struct ShowStart {
  const char* program_name = "korvel";
  std::vector<std::string> patterns;
  bool has_seed = false;
  std::uint32_t seed = 0;
  // Where the typed pattern is read from when none is given.
  std::FILE* input = stdin;
  // For a talk: a slide stands until a key moves on, and a remote steps
  // through it (--hold); the slide the show starts at, by number from 1 or
  // by file name (--first; empty: the first).
  bool hold = false;
  std::string first;
  // Follow the deck's files and show their edits as they are saved (--watch).
  bool watch = false;
};

// The exit banner exactly as the console prints it.
std::string exit_banner_text();

enum class TypedWord { word, none, too_long };

// One whitespace-delimited word of at most max_typed_length characters.
TypedWord read_typed_word(std::FILE* input, std::string* word);

// Every pattern's matches in order. exit_shown, or exit_usage after telling
// stderr that a pattern or path does not fit.
int collect_show_list(const char* program_name, const std::vector<std::string>& patterns,
                      ShowList& list);

// Seeds, takes the patterns (asking for one when there is none), collects the
// slides, runs the show and ends it. Returns the exit status.
int run_program(const ShowStart& start);

}  // namespace korvel

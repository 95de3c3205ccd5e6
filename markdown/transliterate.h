// Text for the slides: UTF-8 from the markdown source as code page 437 bytes.
// A character the PC has is written as itself; one it lacks is written as
// its nearest form (an arrow as "->", the euro sign as "EUR", curly quotes
// as straight ones, an emoji as its short name between colons), and each
// such character is reported once, at the first line it stands on.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::markdown {

struct Warning {
  int line = 0;  // in the markdown file, from 1; 0 for the file as a whole
  std::string message;
};

struct Transliterator {
  std::map<char32_t, bool> reported;  // characters already reported
  bool html_reported = false;         // and HTML tags, once in a deck
  std::vector<Warning>* warnings = nullptr;
};

// The code page 437 form of a UTF-8 text; ill-formed bytes become '?'.
// Bytes that would end or cut a text line (NUL, tab, line feed, carriage
// return, Ctrl-Z, escape) never come out.
std::string to_cp437(std::string_view utf8, int line, Transliterator& t);

// What to_cp437 writes for one character that has no code page 437 form ("",
// when it is dropped, such as an emoji's variation selector).
std::string stand_in_for(char32_t code);

// The table of written forms, for the documentation and the tests.
struct StandIn {
  char32_t code;
  const char* written;
};
extern const StandIn stand_ins[];
extern const int stand_in_count;
struct EmojiName {
  char32_t code;
  const char* name;
};
extern const EmojiName emoji_names[];
extern const int emoji_name_count;

}  // namespace korvel::markdown

// What terminfo (the system's ncurses database, through libtinfo) says of
// the user's terminal, as far as the presenter needs it.
#pragma once

#include <string>

namespace korvel {

struct TerminfoEntry {
  bool found = false;        // the terminal type is in the database
  bool addressable = false;  // it can put the cursor anywhere (cup)
  std::string acs_on;        // smacs, rmacs and acsc; empty when absent
  std::string acs_off;
  std::string acs_pairs;
};

// Looks the terminal type up (nullptr or empty: not set), without printing
// anything and without keeping the entry loaded.
TerminfoEntry read_terminfo(const char* term);

// "WHAT: why" korvel cannot draw on such a terminal, or "" when it can.
std::string terminal_refusal(const char* term, const TerminfoEntry& entry);

}  // namespace korvel

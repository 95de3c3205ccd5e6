#include "platform/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

#include "text/shown_safely.h"

namespace korvel {
namespace {

// tigetstr answers nullptr for an absent capability and (char*)-1 for a
// name that is not a string capability.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return value;
}

}  // namespace

TerminfoEntry read_terminfo(const char* term) {
  TerminfoEntry entry;
  if (term == nullptr || term[0] == '\0') return entry;
  int status = 0;
  // With a status to fill, setupterm prints nothing. The descriptor only
  // serves size queries, which are not made here.
  if (setupterm(term, -1, &status) != OK) return entry;
  entry.found = true;
  entry.addressable = !capability("cup").empty();
  entry.acs_on = capability("smacs");
  entry.acs_off = capability("rmacs");
  entry.acs_pairs = capability("acsc");
  del_curterm(cur_term);
  cur_term = nullptr;
  return entry;
}

std::string terminal_refusal(const char* term, const TerminfoEntry& entry) {
  if (term == nullptr || term[0] == '\0') return "TERM: not set, so the terminal is unknown";
  const std::string what = "TERM=" + shown_safely(term);
  if (!entry.found) return what + ": not in the terminfo database";
  if (!entry.addressable) return what + ": the terminal cannot move the cursor";
  return "";
}

}  // namespace korvel

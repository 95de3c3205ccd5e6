// Scripts for headless runs: timed keys, mouse actions, snapshots and the
// end of the run, as a small line format.
//
//   # a comment line          (a word starting with # ends any line but type)
//   at 1500 key F1            at: the script clock to 1500 virtual ms
//   wait 200                  the script clock 200 ms on
//   key Down Down PgDn        named keys, or one character: key + key *
//   type hello world          the characters after "type ", printable ASCII
//   char 0x82                 one character by its code, 1..255
//   click left                left, right or middle button
//   move 0 -8                 mouse motion in mickeys (the wheel is vertical)
//   snap after-help           a snapshot of the screen, by name (letters,
//                             digits, - _ and ., not starting with ., <= 64)
//   change deck/A.DET         the file changed, as --watch would be told
//   change deck/A.DET from new.DET   new.DET's bytes replace it first
//   end                       the run ends here with exit status 0
//
// Times only go forward; at may prefix any other command on its line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc.h"

namespace korvel {

enum class ScriptAction { key, motion, press, snapshot, file_change };

struct ScriptEvent {
  std::int64_t at_ms = 0;
  ScriptAction action = ScriptAction::key;
  KeyCode key = 0;
  int dx = 0;
  int dy = 0;
  int button = 0;      // 0 left, 1 right, 2 middle
  std::string name;    // snapshot name; file_change: the file
  std::string source;  // file_change: the file whose bytes it takes ("": none)
  bool operator==(const ScriptEvent&) const = default;
};

struct Script {
  std::vector<ScriptEvent> events;  // in script order, times never decreasing
  std::int64_t end_ms = -1;         // the time of "end", -1 without one
  std::int64_t last_ms = 0;         // the script clock after the last line
  bool operator==(const Script&) const = default;
};

// The key named in a script (case-insensitive), 0 when there is none.
KeyCode script_key_code(std::string_view name);

// Reads a whole script. On failure returns false with error as
// "line N: what is wrong"; out then holds nothing useful.
bool parse_script(std::string_view text, Script& out, std::string& error);

// Hands the events of a script to the virtual host.
void schedule_script(const Script& script);

}  // namespace korvel

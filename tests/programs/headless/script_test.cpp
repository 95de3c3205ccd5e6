// The headless script reader and its schedule on the virtual host.
#include "programs/headless/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/virtual/virtual_host.h"
#include "programs/headless/snapshots.h"
#include "show/program_state.h"

namespace korvel::test {
namespace {

// One event as text: "1500 key 3b00", "0 move 0 -8", "0 press 2", "0 snap x".
std::string describe(const ScriptEvent& e) {
  // snprintf cuts a longer text to 95 characters and a terminator, so a long name shortens the
  // description instead of overrunning the buffer.
  char buffer[96];
  switch (e.action) {
    case ScriptAction::key:
      // The code is printed in hex without a prefix or leading zeros, so the letter a (0x61) at
      // time 0 becomes "0 key 61". The cast makes the argument fit %lld whatever integer type
      // at_ms has.
      std::snprintf(buffer, sizeof buffer, "%lld key %x", static_cast<long long>(e.at_ms), e.key);
      break;
    case ScriptAction::motion:
      std::snprintf(buffer, sizeof buffer, "%lld move %d %d", static_cast<long long>(e.at_ms), e.dx,
                    e.dy);
      break;
    case ScriptAction::press:
      std::snprintf(buffer, sizeof buffer, "%lld press %d", static_cast<long long>(e.at_ms),
                    e.button);
      break;
    case ScriptAction::snapshot:
      std::snprintf(buffer, sizeof buffer, "%lld snap %s", static_cast<long long>(e.at_ms),
                    e.name.c_str());
      break;
    case ScriptAction::file_change:
      // The " from " part appears only when the event has a source, so the two forms of 'change'
      // give different texts.
      std::snprintf(buffer, sizeof buffer, "%lld change %s%s%s", static_cast<long long>(e.at_ms),
                    e.name.c_str(), e.source.empty() ? "" : " from ", e.source.c_str());
      break;
  }
  return buffer;
}

// Keeps the script's order, so comparing two lists checks the number and order of the events as
// well as their contents.
std::vector<std::string> describe_all(const Script& script) {
  std::vector<std::string> out;
  for (const ScriptEvent& e : script.events) out.push_back(describe(e));
  return out;
}

// A key event as describe() gives it.
std::string key_line(long long at_ms, KeyCode code) {
  // The expected text goes through describe() too, so the table can name keys by their constants
  // and does not depend on their numeric values.
  ScriptEvent e{};
  e.action = ScriptAction::key;
  e.at_ms = at_ms;
  e.key = code;
  return describe(e);
}

// end_ms is -1 for a script without 'end'. last_ms is the time the script has reached when it
// finishes, even with no event there: "at 5 wait 5" and then "end" gives 10 for both.
struct GoodCase {
  const char* text;
  std::vector<std::string> events;
  long long end_ms;
  long long last_ms;
};

TEST(ScriptReader, ReadsEveryCommand) {
  // 'at' sets the time and 'wait' adds to it, and later lines keep it: wait 200, a key, wait 50, a
  // key gives events at 200 and 250. A '#' starts a comment except in the text of 'type', where "a
  // #b" is four keys. One space ends the word 'type' and further ones are typed, so "type  x"
  // gives a space and an x.
  const GoodCase cases[] = {
      {"", {}, -1, 0},
      {"# only a comment\n\n   \n", {}, -1, 0},
      {"at 1500 key F1", {key_line(1500, keys::f1)}, -1, 1500},
      {"key esc ENTER Tab backspace space",
       {key_line(0, keys::escape), key_line(0, keys::enter), key_line(0, keys::tab),
        key_line(0, keys::backspace), key_line(0, keys::space)},
       -1,
       0},
      {"key F10 F11 F12 Home Up PgUp",
       {key_line(0, keys::f10), key_line(0, keys::f11), key_line(0, keys::f12),
        key_line(0, keys::home), key_line(0, keys::up), key_line(0, keys::page_up)},
       -1,
       0},
      {"key Left Right End Down PgDn Insert Delete",
       {key_line(0, keys::left), key_line(0, keys::right), key_line(0, keys::end),
        key_line(0, keys::down), key_line(0, keys::page_down), key_line(0, keys::insert),
        key_line(0, keys::del)},
       -1,
       0},
      {"key + * a", {"0 key 2b", "0 key 2a", "0 key 61"}, -1, 0},
      {"wait 200\nkey Down # scroll\nwait 50\nkey Up",
       {key_line(200, keys::down), key_line(250, keys::up)},
       -1,
       250},
      {"at 10\r\ntype a #b\r\n",
       {"10 key 61", key_line(10, keys::space), "10 key 23", "10 key 62"},
       -1,
       10},
      {"type  x", {key_line(0, keys::space), "0 key 78"}, -1, 0},
      {"char 130\nchar 0x1b\nchar 0XFF",
       {"0 key 82", key_line(0, keys::escape), "0 key ff"},
       -1,
       0},
      {"click left\nclick RIGHT\nclick middle", {"0 press 0", "0 press 1", "0 press 2"}, -1, 0},
      {"move 8 -16\nmove -32768 32767", {"0 move 8 -16", "0 move -32768 32767"}, -1, 0},
      {"at 100 snap after-help_2.v1", {"100 snap after-help_2.v1"}, -1, 100},
      {"at 5 wait 5\nend\n# done\n", {}, 10, 10},
      {"at 300 change deck/A.DET\nchange A.DET FROM new/A.DET # saved",
       {"300 change deck/A.DET", "300 change A.DET from new/A.DET"},
       -1,
       300},
  };
  for (const GoodCase& c : cases) {
    Script script;
    std::string error;
    // A script that fails to parse ends the test here, since comparing its events would only add
    // noise to the error already shown.
    ASSERT_TRUE(parse_script(c.text, script, error)) << c.text << ": " << error;
    EXPECT_EQ(describe_all(script), c.events) << c.text;
    EXPECT_EQ(script.end_ms, c.end_ms) << c.text;
    EXPECT_EQ(script.last_ms, c.last_ms) << c.text;
  }
}

TEST(ScriptReader, ReportsTheFirstBadLine) {
  // The text is a std::string because the last case holds a zero byte, where a C string would end.
  // Its length of 12 is 8 bytes for the first line with its newline, the zero, and 3 for "key".
  // The limits are tested from both sides: 1000000001 is refused as a time, while 1000000000 is
  // accepted and only the wait after it fails.
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"press F1", "line 1: unknown command 'press'"},
      {"key F1\nkey F13", "line 2: unknown key 'F13'"},
      {"key", "line 1: 'key' needs a key name"},
      {"at", "line 1: 'at' needs a time in milliseconds"},
      {"at -5 key Esc", "line 1: bad time '-5' (0 to 1000000000 ms)"},
      {"at 1000000001", "line 1: bad time '1000000001' (0 to 1000000000 ms)"},
      {"wait 10x", "line 1: bad time '10x' (0 to 1000000000 ms)"},
      {"at 500\nat 400", "line 2: at 400 goes back before 500"},
      {"at 1000000000\nwait 1", "line 2: the script runs past 1000000000 ms"},
      {"type", "line 1: 'type' needs text"},
      {"type caf\xC3\xA9", "line 1: 'type' takes printable ASCII; use 'char'"},
      {"char 0", "line 1: 'char' needs a code from 1 to 255"},
      {"char 256", "line 1: 'char' needs a code from 1 to 255"},
      {"char 65 66", "line 1: too many words after 'char'"},
      {"click both", "line 1: 'click' needs left, right or middle"},
      {"move 1", "line 1: 'move' needs two mickey counts from -32768 to 32767"},
      {"move 0 40000", "line 1: 'move' needs two mickey counts from -32768 to 32767"},
      {"snap ../escape", "line 1: 'snap' needs a name of letters, digits, '-', '_' and '.'"},
      {"snap .hidden", "line 1: 'snap' needs a name of letters, digits, '-', '_' and '.'"},
      {"snap", "line 1: 'snap' needs a name of letters, digits, '-', '_' and '.'"},
      {"at 7 at 9", "line 1: unknown command 'at'"},
      {"end now", "line 1: too many words after 'end'"},
      {"change", "line 1: 'change' needs a file"},
      {"change a b", "line 1: 'change FILE' takes only 'from SOURCE' after it"},
      {"change a from", "line 1: 'change FILE from' needs a source file"},
      {"change a from b c", "line 1: too many words after 'change'"},
      {"end\n\nkey Esc", "line 3: nothing may follow 'end'"},
      {std::string("key Esc\n\0key", 12), "line 2: a zero byte"},
  };
  for (const auto& c : cases) {
    Script script;
    std::string error;
    EXPECT_FALSE(parse_script(c.text, script, error)) << c.text;
    // The whole message is compared, so a change to its wording or to the line it names has to be
    // made in the table as well.
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(ScriptReader, ScheduledEventsArriveAtTheirVirtualTimes) {
  reset_program_state();
  Script script;
  std::string error;
  ASSERT_TRUE(
      parse_script("at 3 key F1\nmove 0 -8\nclick right\nsnap s\nat 5 end\n", script, error))
      << error;
  schedule_script(script);
  // Written after scheduling but before any virtual time passes, so the snapshot at 3 ms must find
  // it. A snapshot taken while scheduling would miss it.
  screen_memory()[0] = 'S';
  // The body is empty because asking for a key is what moves the virtual clock on. The loop ends
  // at the first key, and the clock must then stand at exactly 3000 us.
  while (key_waiting() == 0) {
  }
  EXPECT_EQ(virtual_elapsed_us(), 3000);
  // A function key is read in two steps, first a 0 and then its scan code, 0x3B for F1.
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(read_key(), 0x3B);
  // The move and the click follow the key with no new time between them, so they belong to 3 ms
  // too and have already arrived.
  EXPECT_EQ(mouse_read_motion().vertical, -8);
  // Button 1 is the right one, as in the "press 1" that 'click RIGHT' gives above.
  EXPECT_EQ(mouse_button_presses(1), 1);
  // The script's 'end' is at 5 ms and the clock is at 3, so nothing may have asked for a stop yet;
  // the delay of 2 ms then reaches it.
  EXPECT_EQ(stop_requested(), 0);
  delay_ms(2);
  EXPECT_EQ(stop_exit_status(stop_requested()), 0);
  // An exit status of 0 alone would not show that the stop came, so the request itself is checked
  // as well.
  EXPECT_NE(stop_requested(), 0);
  // Stops the test when there is no snapshot, since the lines below index the first one.
  ASSERT_EQ(virtual_snapshots().size(), 1u);
  EXPECT_EQ(virtual_snapshots()[0].name, "s");
  EXPECT_EQ(virtual_snapshots()[0].screen.cells[0], 'S');
}

}  // namespace
}  // namespace korvel::test

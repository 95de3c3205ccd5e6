// Headless event scripts from anywhere: the reader must accept or refuse
// every byte string with a line-numbered error, and an accepted script, once
// scheduled on the virtual machine, must deliver each event exactly at its
// time, in script order, with nothing early and nothing left over.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/checks.h"
#include "platform/host.h"
#include "platform/pc_state.h"
#include "platform/virtual/virtual_host.h"
#include "programs/headless/script.h"
#include "programs/headless/snapshots.h"
#include "show/program_state.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {

constexpr std::int64_t longest_script_ms = 1'000'000'000;

void check_error(std::string_view text, const std::string& error) {
  check(error.rfind("line ", 0) == 0, "an error without its line");
  std::size_t colon = error.find(": ");
  check(colon != std::string::npos && colon > 5 && colon + 2 < error.size(),
        "an error without its line number and reason");
  long line = std::strtol(error.c_str() + 5, nullptr, 10);
  long lines = 1;
  for (char c : text) lines += c == '\n';
  check(line >= 1 && line <= lines, "an error on a line the script does not have");
}

bool good_key(KeyCode key) { return key != 0 && (key < 0x100 || (key & 0xFF) == 0); }

bool good_name(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (char c : name) {
    bool fits = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                c == '-' || c == '_' || c == '.';
    if (!fits) return false;
  }
  return true;
}

void check_event(const ScriptEvent& e) {
  switch (e.action) {
    case ScriptAction::key:
      check(good_key(e.key), "a key that is neither character nor scan code");
      return;
    case ScriptAction::motion:
      check(e.dx >= -32768 && e.dx <= 32767 && e.dy >= -32768 && e.dy <= 32767,
            "a motion beyond the driver's counters");
      return;
    case ScriptAction::press:
      check(e.button >= 0 && e.button <= 2, "a press of no button");
      return;
    case ScriptAction::snapshot:
      check(good_name(e.name), "a snapshot name that is no file name");
      return;
    case ScriptAction::file_change:
      check(!e.name.empty(), "a change of no file");
      return;
  }
  check(false, "an event of no kind");
}

void check_script(const Script& s) {
  std::int64_t previous = 0;
  for (const ScriptEvent& e : s.events) {
    check(e.at_ms >= previous, "events out of time order");
    previous = e.at_ms;
    check_event(e);
  }
  check(previous <= s.last_ms && s.last_ms <= longest_script_ms, "an event after the script's end");
  // Nothing but blank and comment lines may follow "end".
  check(s.end_ms == -1 || s.end_ms == s.last_ms, "the script clock moved after 'end'");
}

// What one moment's input should leave in the machine.
struct Expected {
  std::vector<std::uint8_t> keys;  // as the keyboard queue holds them, a full queue dropping
  std::int64_t dx = 0;
  std::int64_t dy = 0;
  int presses[3] = {0, 0, 0};
  std::size_t snapshots = 0;  // snapshots due up to this moment, in all
};

// The machine keeps its motion counters within 32 bits.
constexpr std::int64_t motion_limit = 1 << 30;

void expect_key(Expected& x, KeyCode key) {
  const std::size_t room = keyboard_queue_size - x.keys.size();
  if (key < 0x100) {
    if (room >= 1) x.keys.push_back(static_cast<std::uint8_t>(key));
  } else if (room >= 2) {
    x.keys.push_back(0);
    x.keys.push_back(static_cast<std::uint8_t>(key >> 8));
  }
}

void expect(Expected& x, const ScriptEvent& e) {
  switch (e.action) {
    case ScriptAction::key:
      return expect_key(x, e.key);
    case ScriptAction::motion:
      x.dx = std::clamp<std::int64_t>(x.dx + e.dx, -motion_limit, motion_limit);
      x.dy = std::clamp<std::int64_t>(x.dy + e.dy, -motion_limit, motion_limit);
      return;
    case ScriptAction::press:
      ++x.presses[e.button];
      return;
    case ScriptAction::snapshot:
      ++x.snapshots;
      return;
    case ScriptAction::file_change:
      return;  // the run follows no folders: no file is touched, nothing told
  }
}

// Takes what the machine received since the last look, and forgets it.
void check_received(const Expected& x) {
  PcState& pc = pc_state();
  check(pc.keyboard.count == static_cast<int>(x.keys.size()), "the wrong number of key bytes");
  for (std::size_t i = 0; i < x.keys.size(); ++i) {
    std::size_t at = (static_cast<std::size_t>(pc.keyboard.head) + i) % keyboard_queue_size;
    check(pc.keyboard.bytes[at] == x.keys[i], "key bytes out of script order");
  }
  check(pc.mouse.motion_x == x.dx && pc.mouse.motion_y == x.dy, "the wrong mouse motion");
  for (int b = 0; b < 3; ++b) check(pc.mouse.presses[b] == x.presses[b], "the wrong presses");
  pc.keyboard = KeyboardState{};
  pc.mouse.motion_x = pc.mouse.motion_y = 0;
  for (auto& presses : pc.mouse.presses) presses = 0;
}

void check_stop(const Script& s) {
  const bool due = s.end_ms >= 0 && virtual_elapsed_us() >= s.end_ms * 1000;
  check(host_stop_status() == (due ? stop_status_zero : 0), "the run ends at the wrong time");
}

// The screen shows which moment it is, so a snapshot tells when it was taken.
void mark_screen(std::size_t moment) {
  std::uint8_t* screen = pc_state().screen.cells.data();
  screen[0] = static_cast<std::uint8_t>(moment);
  screen[1] = static_cast<std::uint8_t>(moment >> 8);
}

void check_snapshots(const Script& s, std::size_t expected, std::int64_t now_ms) {
  const std::vector<VirtualSnapshot>& shots = virtual_snapshots();
  check(shots.size() == expected, "a snapshot taken early, late or twice");
  std::size_t n = 0;
  for (const ScriptEvent& e : s.events) {
    if (e.action != ScriptAction::snapshot || e.at_ms > now_ms) continue;
    check(shots[n].name == e.name && shots[n].at_us == e.at_ms * 1000, "snapshots out of order");
    ++n;
  }
}

// Just before a moment nothing of it may have arrived; at it, all of it.
void play_moment(const Script& s, std::size_t moment, std::int64_t at_ms, Expected& x) {
  const std::int64_t at_us = at_ms * 1000;
  if (at_us > virtual_elapsed_us()) {
    host_sleep_until(at_us - 1);
    host_pump_input(0);
    check_received(Expected{});
    check_snapshots(s, x.snapshots, at_ms - 1);
    check_stop(s);
  }
  for (const ScriptEvent& e : s.events)
    if (e.at_ms == at_ms) expect(x, e);
  mark_screen(moment);
  host_sleep_until(at_us);
  host_pump_input(0);
  check(virtual_elapsed_us() == at_us, "an empty look moved the clock");
  check_received(x);
  check_snapshots(s, x.snapshots, at_ms);
  check_stop(s);
}

void check_snapshot_screens(const Script& s) {
  std::size_t moment = 0;
  std::int64_t previous = -1;
  std::size_t n = 0;
  for (const ScriptEvent& e : s.events) {
    if (e.at_ms != previous) ++moment;
    previous = e.at_ms;
    if (e.action != ScriptAction::snapshot) continue;
    const std::uint8_t* screen = virtual_snapshots()[n++].screen.cells.data();
    check(screen[0] == static_cast<std::uint8_t>(moment - 1) &&
              screen[1] == static_cast<std::uint8_t>((moment - 1) >> 8),
          "a snapshot of another moment's screen");
  }
}

void play(const Script& s) {
  reset_program_state();
  schedule_script(s);
  Expected x;
  std::size_t moment = 0;
  for (std::size_t i = 0; i < s.events.size(); ++i) {
    if (i > 0 && s.events[i].at_ms == s.events[i - 1].at_ms) continue;
    const std::size_t snapshots = x.snapshots;
    x = Expected{};
    x.snapshots = snapshots;
    play_moment(s, moment++, s.events[i].at_ms, x);
  }
  // After the last event only the end of the run may still come.
  host_sleep_until((s.last_ms + 1) * 1000);
  host_pump_input(0);
  check_received(Expected{});
  check_snapshots(s, x.snapshots, s.last_ms + 1);
  check_stop(s);
  check_snapshot_screens(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Script script;
  std::string error;
  if (!parse_script(text, script, error)) {
    check_error(text, error);
    return 0;
  }
  check(error.empty(), "an accepted script with an error");
  check_script(script);
  // A second reading, into a used record, gives the same script.
  Script again = script;
  again.events.push_back(ScriptEvent{});
  check(parse_script(text, again, error) && script == again, "a reading that varies");
  play(script);
  return 0;
}

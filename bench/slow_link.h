// A slow line between a program's pseudo-terminal and the reader: bytes are
// taken from the pty no faster than a given rate, as a serial line or a
// thin network link hands them on, and fed to libvterm, a terminal emulator
// of its own, whose answers to status requests (device attributes, cursor
// position) go back to the program as typed input. Every read is logged
// with the moment it arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/kit/pty_session.h"
#include "tests/kit/vterm_terminal.h"

namespace korvel {

// The benchmarks run the programs through the test kit's pty runner.
using test::finish_child;
using test::PtyLine;
using test::PtySession;
using test::read_output;
using test::send_keys;
using test::start_on_pty;
using test::steady_now_us;

struct Arrival {
  std::int64_t at_us = 0;  // steady clock
  std::size_t offset = 0;  // of the first byte in the program's output
  std::size_t count = 0;
};

struct SlowLink {
  std::int64_t bytes_per_second = 0;  // 0: read as fast as the program writes
  double budget = 0.0;                // bytes the line may carry now
  std::int64_t refilled_us = -1;
  test::VtermTerminal terminal;
  std::string answers;  // what the terminal said back, not yet sent
  std::size_t received = 0;
  std::size_t answered = 0;  // status requests answered
  std::vector<Arrival> arrivals;
  std::string carried;        // every byte, in order, for the log
  bool answers_typed = true;  // false: the terminal says nothing back (it never answers)
  // A second replay of the same bytes, on libvterm's screen, with a bracket
  // matcher of its own: glyph cells changed outside a synchronised update.
  int replay_depth = 0;     // 1 inside an update
  std::string replay_kept;  // the start of a bracket that the last read cut off
  std::string replay_utf8;  // the start of a character that the last read cut off
  long replay_loose = 0;
};

// The line carries at most this much at once: 10 ms of its rate, so bytes
// arrive spread out as on a real line, never in large bursts.
inline constexpr std::int64_t line_tick_us = 10'000;

void open_slow_link(SlowLink& l, std::int64_t bytes_per_second, int columns, int rows);
void close_slow_link(SlowLink& l);

// How many bytes the line lets through at now_us (at least 1 once it has
// any), and, when none, the moment it will: *ready_us.
std::size_t line_allowance(SlowLink& l, std::int64_t now_us, std::int64_t* ready_us);
// Bytes that came over the line at at_us: logged, fed to the terminal, the
// allowance spent. Its answers wait in l.answers.
void line_carried(SlowLink& l, const char* bytes, std::size_t count, std::int64_t at_us);

// libvterm's glyph at a cell (from 0), a blank as ' '.
char32_t link_glyph(const SlowLink& l, int column, int row);
// True when libvterm's screen shows the text on any row.
bool link_screen_has(const SlowLink& l, const std::string& text);

// The line as a pty session reads through it: its allowance, and each read
// carried, the terminal's answers typed back.
PtyLine pty_line_of(SlowLink& l);

// The log as text, one read a line: microseconds since first_us, offset,
// count; the bytes themselves go to PATH.bytes.
bool write_arrival_log(const SlowLink& l, const std::string& path, std::int64_t first_us);

}  // namespace korvel

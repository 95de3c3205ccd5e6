// A program watched as its terminal sees it: run on a pty, its output read
// as it arrives (through a slow line when the session has one) and fed to
// the screen model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/screen_model.h"
#include "bench/slow_link.h"
#include "tests/kit/pty_session.h"

namespace korvel {

struct Watch {
  PtySession session;
  // The line the output comes through, the caller's; start_watch reads
  // through it.
  SlowLink* link = nullptr;
  ScreenModel model;
  // Without a line of the caller's, one at full speed whose terminal answers
  // the show's status requests, as every terminal emulator does (unanswered,
  // the show drops its frames for a second before it stops asking).
  SlowLink answering;
  std::size_t update_bytes = 0;    // read since the last update completed
  std::size_t largest_update = 0;  // the most bytes one update took
  // Reads after which the screen model and libvterm, both outside an update,
  // showed different glyphs somewhere; the first such cell.
  long replay_disagreements = 0;
  std::string first_disagreement;
  Watch() = default;
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;
  ~Watch() { close_slow_link(answering); }
};

struct Seen {
  bool updated = false;
  int changed = 0;
  std::int64_t at = 0;
  std::size_t bytes = 0;  // read this time
};

bool start_watch(Watch& w, const std::vector<std::string>& argv);

// One read of what is there, waiting up to timeout_us.
Seen pump(Watch& w, std::int64_t timeout_us);

inline constexpr int any_row = -1;

bool row_shows(const ScreenModel& m, int row, const std::string& text);

// The moment the row (or any row) first shows (or, with present false, stops showing)
// the text; -1 when that did not happen within timeout_us.
std::int64_t wait_for_row(Watch& w, int row, const std::string& text, bool present,
                          std::int64_t timeout_us);

void drain_for(Watch& w, std::int64_t duration_us);

inline double ms(std::int64_t us) { return static_cast<double>(us) / 1000.0; }

// Nearest-rank percentile of a sample, p in [0, 100].
double percentile(std::vector<double> values, double p);
inline double median(const std::vector<double>& values) { return percentile(values, 50.0); }

}  // namespace korvel

// The show on a slow link: korvel (or mdp) runs on a pty whose output is
// read no faster than a line rate, through a terminal model that answers
// status requests, and every figure is taken where the user sits: when
// frames reach the screen, against when the program wrote them by its own
// clock (its --record file). See bench/README.md.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_decks.h"
#include "bench/cast_times.h"
#include "bench/slow_link.h"
#include "bench/transition_deck.h"
#include "bench/watch.h"
#include "transitions/effects.h"
#include "transitions/transition.h"

namespace korvel {
namespace {

struct Args {
  std::string mode;
  std::string program;
  std::int64_t rate = 12'500;
  int repeats = 1;
  int seconds = 0;         // transitions: run for this long without timing the screen
  std::uint32_t seed = 0;  // 0: the seed that plays every effect soonest
  std::string log;         // where the arrival log goes, "" nowhere
  bool verbose = false;
  bool answers = true;  // false: the terminal never answers a status request
};

// ---------------------------------------------------------------- shared

double seconds(std::int64_t us) { return static_cast<double>(us) / 1e6; }

double transfer_ms(std::size_t bytes, std::int64_t rate) {
  return rate > 0 ? static_cast<double>(bytes) * 1000.0 / static_cast<double>(rate) : 0.0;
}

// The moment the byte at offset reached the screen; -1 if it never did.
std::int64_t arrival_of(const SlowLink& l, std::size_t offset) {
  auto it =
      std::upper_bound(l.arrivals.begin(), l.arrivals.end(), offset,
                       [](std::size_t o, const Arrival& a) { return o < a.offset + a.count; });
  return it == l.arrivals.end() ? -1 : it->at_us;
}

// The recording's clock against the steady clock: the first bytes written
// arrive at once, the line being empty then.
std::int64_t recording_origin(const SlowLink& l, const CastTimes& cast) {
  if (l.arrivals.empty() || cast.writes.empty()) return 0;
  return l.arrivals.front().at_us - cast.writes.front().at_us;
}

// Longest time from a write to the arrival of its last byte.
std::int64_t largest_byte_lag(const SlowLink& l, const CastTimes& cast) {
  const std::int64_t origin = recording_origin(l, cast);
  std::int64_t worst = 0;
  for (const CastTimes::Write& w : cast.writes) {
    const std::int64_t at = arrival_of(l, w.end - 1);
    if (at >= 0) worst = std::max(worst, at - (origin + w.at_us));
  }
  return worst;
}

void finish(Watch& w, const Args& a) {
  finish_child(w.session, 5'000'000);
  if (!a.log.empty() && !write_arrival_log(*w.link, a.log, w.session.exec_us)) {
    std::fprintf(stderr, "cannot write %s\n", a.log.c_str());
  }
}

// Reads until the line has been quiet for quiet_us (at most timeout_us);
// returns the bytes read.
std::size_t drain_until_quiet(Watch& w, std::int64_t quiet_us, std::int64_t timeout_us) {
  const std::int64_t deadline = steady_now_us() + timeout_us;
  std::int64_t last = steady_now_us();
  std::size_t bytes = 0;
  while (steady_now_us() < deadline && steady_now_us() - last < quiet_us) {
    const Seen seen = pump(w, std::min(quiet_us, deadline - steady_now_us()));
    if (seen.bytes > 0) last = seen.at;
    bytes += seen.bytes;
  }
  return bytes;
}

// ---------------------------------------------------------------- transitions

const char banner_text[] = "Thank you for using the program";

// When the banner's text showed on each replay of the line's bytes: the
// screen model and libvterm.
struct Banner {
  std::int64_t model = -1;
  std::int64_t vterm = -1;
};

Banner wait_for_banner(Watch& w, std::int64_t timeout_us) {
  const std::int64_t deadline = steady_now_us() + timeout_us;
  Banner b;
  while (steady_now_us() < deadline && (b.model < 0 || b.vterm < 0)) {
    const Seen seen = pump(w, deadline - steady_now_us());
    if (seen.bytes == 0) continue;
    if (b.model < 0 && seen.updated && row_shows(w.model, any_row, banner_text)) b.model = seen.at;
    if (b.vterm < 0 && link_screen_has(*w.link, banner_text)) b.vterm = seen.at;
  }
  return b;
}

void report_exit(std::int64_t esc, const Banner& banner, std::size_t repaint, std::int64_t rate) {
  if (banner.model < 0 || banner.vterm < 0) {
    std::printf("Esc: the banner never showed (screen model: %s, libvterm: %s)\n",
                banner.model < 0 ? "never" : "shown", banner.vterm < 0 ? "never" : "shown");
    return;
  }
  std::printf(
      "Esc: the banner on screen after %.2f s (libvterm: %.2f s; one repaint: %.2f s, %.2f of"
      " it)\n",
      seconds(banner.model - esc), seconds(banner.vterm - esc), transfer_ms(repaint, rate) / 1000.0,
      rate > 0 && repaint > 0
          ? static_cast<double>(banner.model - esc) / 1000.0 / transfer_ms(repaint, rate)
          : 0.0);
}

// The glyphs changed outside an update, as each replay counts them, and
// whether the two screens ever differed; true when they agree.
bool report_replays(const Watch& w, long model_loose, long vterm_loose, const char* when) {
  std::printf("glyphs changed outside a synchronised update%s: %ld (libvterm: %ld)\n", when,
              model_loose, vterm_loose);
  if (w.replay_disagreements > 0) {
    std::printf("replays disagree after %ld reads; first at %s\n", w.replay_disagreements,
                w.first_disagreement.c_str());
  }
  return model_loose == vterm_loose && w.replay_disagreements == 0;
}

// Presses Esc, reports when the banner showed and the replays' count of
// loose glyphs before it, and tidies the deck and the line away; true when
// the replays agree.
bool end_with_esc(Watch& w, SlowLink& link, const Args& a, const std::string& dir, Banner& banner) {
  const long loose = w.model.loose_changes;
  const long vterm_loose = link.replay_loose;
  const std::int64_t esc = send_keys(w.session, "\x1b");
  banner = wait_for_banner(w, 120'000'000);
  report_exit(esc, banner, w.largest_update, a.rate);
  finish(w, a);
  const bool agree = report_replays(w, loose, vterm_loose, " before Esc");
  remove_tree(dir);
  close_slow_link(link);
  return agree;
}

constexpr double tick_ms = 86'400'000.0 / 1'573'040.0;
// The page of the transition deck stands 2 x 2 + 1 ticks before the show
// moves on.
constexpr double page_wait_ms = 5 * tick_ms;

struct Effects {
  std::vector<EffectTiming> timings;  // of the transitions whose page showed on its own
  std::vector<int> shown_slides;      // which slide each ended on
  int skipped = 0;                    // slides whose page never reached the screen
  std::size_t largest_update = 0;
};

// Enough slides that a run of pages the screen never showed is told apart
// from the show going round.
constexpr int deck_slides = 12;

int shown_slide(const ScreenModel& m) {
  const std::string text = model_text(m, marker_row, marker_column, 3);
  if (text.size() != 3 || text[0] != 'N') return -1;
  const int slide = std::atoi(text.c_str() + 1) - 10;
  return slide >= 0 && slide < deck_slides && shows_whole_slide(m, slide) ? slide : -1;
}

// Reads until the screen shows a page after slide `after` (the count of
// slides the program showed, from 0); returns that count. The transition
// that led to it is timed from the first frame that changed a glyph.
int next_page(Watch& w, int after, EffectTiming* t, std::int64_t timeout_us) {
  const std::int64_t deadline = steady_now_us() + timeout_us;
  std::int64_t start = -1;
  std::size_t frame_bytes = 0;
  const int current = after < 0 ? -1 : after % deck_slides;
  while (steady_now_us() < deadline) {
    const Seen seen = pump(w, deadline - steady_now_us());
    frame_bytes += seen.bytes;
    if (!seen.updated) continue;
    t->step_bytes = t->last_frame_bytes;
    t->last_frame_bytes = frame_bytes;
    frame_bytes = 0;
    if (start < 0 && seen.changed == 0) continue;
    if (start < 0) start = seen.at;
    ++t->frames;
    const int slide = shown_slide(w.model);
    if (slide < 0 || slide == current) continue;
    t->wall_us = seen.at - start;
    t->shown_at = seen.at;
    return after + 1 + (slide - (after + 1) % deck_slides + deck_slides) % deck_slides;
  }
  return -1;
}

void report_screen(const Args& a, const Effects& e) {
  double worst = 0.0, worst_bare = 0.0, worst_two = 0.0, worst_floor = 0.0;
  int fewest_frames = 1 << 30;
  const double repaint = transfer_ms(e.largest_update, a.rate);
  for (const EffectTiming& t : e.timings) {
    const double waits = effect_waits_ms(effects[t.effect]);
    const double last = transfer_ms(t.last_frame_bytes, a.rate);
    const double ratio = ms(t.wall_us) / (waits + last);
    worst = std::max(worst, ratio);
    worst_floor = std::max(worst_floor, ms(t.wall_us) / std::max(waits, repaint));
    fewest_frames = std::min(fewest_frames, t.frames);
    worst_two =
        std::max(worst_two, ms(t.wall_us) / (waits + last + transfer_ms(t.step_bytes, a.rate)));
    worst_bare = std::max(worst_bare, ms(t.wall_us) / waits);
    if (a.verbose) {
      std::printf(
          "  %-16s on screen %9.1f ms, waits %7d ms, last frame %6zu B = %7.1f ms, %.3f;"
          " %d updates, %.3f of the longer of waits and one repaint\n",
          effects[t.effect].name, ms(t.wall_us), effect_waits_ms(effects[t.effect]),
          t.last_frame_bytes, last, ratio, t.frames, ms(t.wall_us) / std::max(waits, repaint));
    }
  }
  std::printf("transition on screen / (waits + last frame's transfer): worst %.3f (goal 1.1)\n",
              worst);
  std::printf(
      "transition on screen / (waits + the last two updates' transfer, the effect's last"
      " step and the page): worst %.3f\n",
      worst_two);
  std::printf("transition on screen / waits alone: worst %.3f\n", worst_bare);
  std::printf(
      "transition on screen / the longer of its waits and one repaint's transfer: worst %.3f"
      " (goal 1.1); fewest updates in one %d (its page included; goal 2)\n",
      worst_floor, e.timings.empty() ? 0 : fewest_frames);
  std::printf("transitions timed %zu; slides whose page never reached the screen %d\n",
              e.timings.size(), e.skipped);
  std::printf("largest update %zu B = %.1f ms at this rate (one full-screen repaint)\n",
              e.largest_update, transfer_ms(e.largest_update, a.rate));
}

// The program's own timing: the moments its slides stood, against a run of
// the same show whose reader keeps up. Each page waits for the tick clock,
// so single slides differ by up to a tick (55 ms) between runs; over the
// whole span that does not add up.
void report_program_clock(const CastTimes& slow, const CastTimes& fast, bool verbose) {
  const std::size_t n = std::min(slow.markers_us.size(), fast.markers_us.size());
  if (n < 2) {
    std::printf("program's own time: too few slides (%zu)\n", n);
    return;
  }
  double worst_ms = 0.0;
  for (std::size_t k = 1; k < n; ++k) {
    const double here = ms(slow.markers_us[k] - slow.markers_us[k - 1]);
    const double there = ms(fast.markers_us[k] - fast.markers_us[k - 1]);
    worst_ms = std::max(worst_ms, std::abs(here - there));
    if (verbose) std::printf("  slide %zu: %.1f ms, with a fast reader %.1f ms\n", k, here, there);
  }
  const double span = ms(slow.markers_us[n - 1] - slow.markers_us[0]);
  const double fast_span = ms(fast.markers_us[n - 1] - fast.markers_us[0]);
  std::printf(
      "program's own time over %zu slides: %.1f ms against %.1f ms with a fast reader,"
      " %.2f%% off (goal 2%%); one slide at most %.1f ms off\n",
      n, span, fast_span, std::abs(span / fast_span - 1.0) * 100.0, worst_ms);
}

void report_trail(const Args& a, const Effects& e, const SlowLink& l, const CastTimes& cast) {
  const std::int64_t origin = recording_origin(l, cast);
  std::int64_t worst_page = 0;
  std::size_t n = 0;
  for (std::size_t j = 0; j < e.timings.size(); ++j) {
    const auto k = static_cast<std::size_t>(e.shown_slides[j]);
    if (k >= cast.markers_us.size()) continue;
    worst_page = std::max(worst_page, e.timings[j].shown_at - (origin + cast.markers_us[k]));
    ++n;
  }
  std::printf("screen behind the program: bytes at most %.1f ms after their write\n",
              ms(largest_byte_lag(l, cast)));
  if (n == 0) return;
  std::printf("a page at most %.1f ms after the program showed it (one repaint: %.1f ms)\n",
              ms(worst_page), transfer_ms(e.largest_update, a.rate));
}

struct ShowRun {
  Effects e;
  CastTimes cast;
  long loose = 0, vterm_loose = 0;
  std::int64_t esc = 0;
  Banner banner;
  bool complete = false;
  bool agree = true;
};

// Plays the transition deck at the rate: times every transition on the
// screen, or with seconds > 0 lets it run that long untimed; then Esc.
ShowRun run_show(const Args& a, std::int64_t rate, int seconds, std::uint32_t seed,
                 const std::vector<int>& sequence, int needed, const std::string& dir) {
  ShowRun run;
  const std::string cast_path = dir + "/show.cast";
  SlowLink link;
  open_slow_link(link, rate, model_columns, model_rows);
  Watch w;
  w.link = &link;
  if (!start_watch(w, {a.program, "--seed", std::to_string(seed), "--no-mouse", "--record",
                       cast_path, deck_pattern(dir)})) {
    return run;
  }
  if (seconds > 0) drain_for(w, std::int64_t{seconds} * 1'000'000);
  for (int k = -1; seconds == 0 && k + 1 < needed;) {
    EffectTiming t;
    const int shown = next_page(w, k, &t, 120'000'000);
    if (shown < 0) {
      std::fprintf(stderr, "slide %d never showed\n", k + 1);
      break;
    }
    t.effect = sequence[static_cast<std::size_t>(shown)];
    for (int k2 = k + 1; a.verbose && k2 < shown; ++k2) {
      std::printf("  %-16s page never on the screen on its own\n",
                  effects[sequence[static_cast<std::size_t>(k2)]].name);
    }
    if (shown == k + 1) run.e.timings.push_back(t);
    if (shown == k + 1) run.e.shown_slides.push_back(shown);
    run.e.skipped += shown - k - 1;
    k = shown;
  }
  run.e.largest_update = w.largest_update;
  run.complete = seconds > 0 || !run.e.timings.empty();
  run.loose = w.model.loose_changes;
  run.vterm_loose = link.replay_loose;
  run.esc = send_keys(w.session, "\x1b");
  run.banner = wait_for_banner(w, 120'000'000);
  // The log is of the run at the rate asked for, not of the fast reader's.
  Args logged = a;
  if (rate != a.rate) logged.log.clear();
  finish(w, logged);
  run.agree = report_replays(w, run.loose, run.vterm_loose, rate == a.rate ? "" : " (fast reader)");
  if (!read_cast_times(cast_path, run.cast)) {
    std::fprintf(stderr, "cannot read %s\n", cast_path.c_str());
  }
  if (rate == a.rate) {
    report_trail(a, run.e, link, run.cast);
    std::printf("status requests answered: %zu\n", link.answered);
  }
  close_slow_link(link);
  return run;
}

int measure_transitions(const Args& a) {
  constexpr int limit = 200;
  const std::uint32_t seed = a.seed != 0 ? a.seed : shortest_seed(a.repeats, limit);
  const std::vector<int> sequence = effect_sequence(seed, limit);
  const int needed = transitions_needed(sequence, a.repeats);
  const std::string dir = make_temp_dir("slowlink");
  if (needed == 0 || dir.empty() || !make_marked_deck(dir, deck_slides, 2)) return 1;
  std::printf("rate %lld B/s, seed %u: %d transitions\n", static_cast<long long>(a.rate), seed,
              needed);
  // On a line too slow for every page to reach the screen, the show runs
  // by itself for a while and only the program's clock is measured.
  const ShowRun slow = run_show(a, a.rate, a.seconds, seed, sequence, needed, dir);
  const ShowRun fast = run_show(a, 0, a.seconds > 0 ? a.seconds : 12, seed, sequence, needed, dir);
  remove_tree(dir);
  if (a.seconds == 0) report_screen(a, slow.e);
  report_program_clock(slow.cast, fast.cast, a.verbose);
  report_exit(slow.esc, slow.banner, slow.e.largest_update, a.rate);
  const bool banner = slow.banner.model >= 0 && slow.banner.vterm >= 0;
  return slow.complete && banner && slow.agree && fast.agree ? 0 : 1;
}

// ---------------------------------------------------------------- keys

constexpr int key_slides = 8;
constexpr int key_presses = 5;
constexpr std::int64_t key_gap_us = 200'000;  // five keys within 0.8 s

// When the screen first shows the slide whole; -1 if not within timeout_us.
std::int64_t wait_for_slide(Watch& w, int slide, std::int64_t timeout_us) {
  const std::int64_t deadline = steady_now_us() + timeout_us;
  while (steady_now_us() < deadline) {
    const Seen seen = pump(w, deadline - steady_now_us());
    if (seen.updated && shows_whole_slide(w.model, slide)) return seen.at;
  }
  return -1;
}

// Types the keys key_gap_us apart, reading the line meanwhile; returns
// when the first went out.
std::int64_t type_keys(Watch& w, const std::string& key, int count) {
  std::int64_t first = -1;
  for (int k = 0; k < count; ++k) {
    const std::int64_t at = send_keys(w.session, key);
    if (first < 0) first = at;
    if (k + 1 < count) drain_for(w, key_gap_us);
  }
  return first;
}

void report_keys(std::int64_t first_key, std::int64_t last_key, std::int64_t shown) {
  if (shown < 0) {
    std::printf("five keys: the fifth slide never showed whole\n");
    return;
  }
  std::printf(
      "five keys in %.1f s: the fifth slide whole %.2f s after the first key, %.2f s after"
      " the last (goal 15 s)\n",
      seconds(last_key - first_key), seconds(shown - first_key), seconds(shown - last_key));
}

// Slides whose texts scroll for a minute, every line naming the slide: the
// first paused (F9) until it stands whole, then F6 five times, then Esc.
int measure_keys(const Args& a) {
  const std::string dir = make_temp_dir("slowkeys");
  if (dir.empty() || !make_marked_deck(dir, key_slides, 400)) return 1;
  SlowLink link;
  open_slow_link(link, a.rate, model_columns, model_rows);
  Watch w;
  w.link = &link;
  if (!start_watch(w, {a.program, "--seed", "1", "--no-mouse", deck_pattern(dir)})) return 1;
  // F9 once the show has the terminal (keys typed before are flushed): its
  // first bytes set the modes.
  while (pump(w, 10'000'000).bytes == 0 && steady_now_us() - w.session.exec_us < 10'000'000) {
  }
  send_keys(w.session, "\x1b[20~");
  const std::int64_t first_page = wait_for_slide(w, 0, 120'000'000);
  const std::size_t first_bytes = link.received;
  drain_until_quiet(w, 1'000'000, 60'000'000);
  std::printf("rate %lld B/s: the first page whole %.2f s after exec, %zu B\n",
              static_cast<long long>(a.rate), seconds(first_page - w.session.exec_us), first_bytes);
  const std::int64_t first_key = type_keys(w, "\x1b[17~", key_presses);  // F6
  const std::int64_t last_key = first_key + (key_presses - 1) * key_gap_us;
  const std::int64_t shown = wait_for_slide(w, key_presses, 120'000'000);
  report_keys(first_key, last_key, shown);
  // The pause ended with the slide change: the show moves on by itself
  // while Esc goes out.
  drain_for(w, 300'000);
  Banner banner;
  const bool agree = end_with_esc(w, link, a, dir, banner);
  return shown >= 0 && banner.model >= 0 && banner.vterm >= 0 && agree ? 0 : 1;
}

// ---------------------------------------------------------------- silent

// A terminal that never answers the show's status requests: from exec to
// the first byte, to the first step of the first slide's transition (its
// background's glyph anywhere), and to its page standing whole.
int measure_silent(const Args& a) {
  const std::string dir = make_temp_dir("slowsilent");
  if (dir.empty() || !make_marked_deck(dir, key_slides, 2)) return 1;
  SlowLink link;
  open_slow_link(link, a.rate, model_columns, model_rows);
  link.answers_typed = false;
  Watch w;
  w.link = &link;
  if (!start_watch(w, {a.program, "--seed", "1", "--no-mouse", deck_pattern(dir)})) return 1;
  std::int64_t first_byte = -1, first_step = -1, page = -1;
  const std::int64_t deadline = steady_now_us() + 60'000'000;
  while (steady_now_us() < deadline && page < 0) {
    const Seen seen = pump(w, deadline - steady_now_us());
    if (seen.bytes > 0 && first_byte < 0) first_byte = seen.at;
    if (!seen.updated) continue;
    if (first_step < 0 && model_count(w.model, U'\u2593') > 0) first_step = seen.at;
    if (shows_whole_slide(w.model, 0)) page = seen.at;
  }
  const auto since_exec = [&](std::int64_t at) {
    return at < 0 ? -1.0 : seconds(at - w.session.exec_us);
  };
  std::printf(
      "rate %lld B/s, a terminal that never answers: first byte %.3f s after exec, the first"
      " transition's first step %.3f s (goal 0.05 s), the first page whole %.3f s\n",
      static_cast<long long>(a.rate), since_exec(first_byte), since_exec(first_step),
      since_exec(page));
  Banner banner;
  const bool agree = end_with_esc(w, link, a, dir, banner);
  return first_step >= 0 && page >= 0 && banner.model >= 0 && agree ? 0 : 1;
}

// ---------------------------------------------------------------- mdp

bool write_mdp_deck(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  for (int i = 0; i < key_slides; ++i) {
    std::fprintf(f, "%s# %s\n\nx\n", i > 0 ? "\n---\n\n" : "", slide_marker(i).c_str());
  }
  return std::fclose(f) == 0;
}

// The same reader on mdp: five next-slide keys within 0.8 s, then q.
int measure_mdp(const Args& a) {
  const std::string dir = make_temp_dir("slowmdp");
  const std::string deck = dir + "/deck.md";
  if (dir.empty() || !write_mdp_deck(deck)) return 1;
  SlowLink link;
  open_slow_link(link, a.rate, model_columns, model_rows);
  Watch w;
  w.link = &link;
  if (!start_watch(w, {a.program, "-f", deck})) return 1;
  const std::int64_t first_page = wait_for_row(w, any_row, slide_marker(0), true, 120'000'000);
  drain_until_quiet(w, 1'000'000, 60'000'000);
  const std::size_t first_bytes = link.received;
  std::printf("rate %lld B/s: mdp's first slide %.2f s after exec, %zu B\n",
              static_cast<long long>(a.rate), seconds(first_page - w.session.exec_us), first_bytes);
  const std::int64_t first_key = type_keys(w, "j", key_presses);
  const std::int64_t last_key = first_key + (key_presses - 1) * key_gap_us;
  const std::int64_t shown = wait_for_row(w, any_row, slide_marker(key_presses), true, 120'000'000);
  drain_until_quiet(w, 1'000'000, 60'000'000);
  report_keys(first_key, last_key, shown);
  std::printf("bytes per slide change: %.0f\n",
              static_cast<double>(link.received - first_bytes) / key_presses);
  const std::size_t before_quit = link.received;
  const std::int64_t quit = send_keys(w.session, "q");
  finish(w, a);
  const std::int64_t last = link.arrivals.empty() ? quit : link.arrivals.back().at_us;
  std::printf("q: the last byte after %.2f s, %zu B\n", seconds(std::max(last, quit) - quit),
              link.received - before_quit);
  remove_tree(dir);
  close_slow_link(link);
  return shown >= 0 ? 0 : 1;
}

// ---------------------------------------------------------------- main

bool apply_option(const std::string& name, const char* value, Args& a) {
  if (name == "--rate") return a.rate = std::atoll(value), a.rate >= 0;
  if (name == "--repeats") return a.repeats = std::atoi(value), a.repeats > 0;
  if (name == "--seed") return a.seed = static_cast<std::uint32_t>(std::atol(value)), true;
  if (name == "--seconds") return a.seconds = std::atoi(value), a.seconds >= 0;
  if (name == "--log") return a.log = value, true;
  if (name == "--verbose") return a.verbose = std::atoi(value) != 0, true;
  return false;
}

int usage() {
  std::fprintf(stderr,
               "usage: slow_link_tool transitions|keys|silent KORVEL [--rate B/s] [--repeats N]"
               " [--seed N] [--seconds S] [--log FILE] [--verbose 1]\n"
               "       slow_link_tool mdp MDP [--rate B/s] [--log FILE]\n");
  return 2;
}

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
  using namespace korvel;
  signal(SIGPIPE, SIG_IGN);
  setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc < 3) return usage();
  Args a;
  a.mode = argv[1];
  a.program = argv[2];
  for (int i = 3; i + 1 < argc; i += 2) {
    if (!apply_option(argv[i], argv[i + 1], a)) return usage();
  }
  if ((argc - 3) % 2 != 0) return usage();
  if (a.mode == "transitions") return measure_transitions(a);
  if (a.mode == "keys") return measure_keys(a);
  if (a.mode == "mdp") return measure_mdp(a);
  if (a.mode == "silent") return measure_silent(a);
  return usage();
}

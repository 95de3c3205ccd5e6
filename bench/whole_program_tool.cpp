// Measures the korvel program as a user's terminal sees it: the program runs
// on a pseudo-terminal, and every byte it sends is timestamped as it arrives
// and run through a small screen model. See bench/README.md for the
// commands and what each figure means.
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
#include "bench/screen_model.h"
#include "bench/transition_deck.h"
#include "bench/watch.h"
#include "tests/kit/pty_session.h"
#include "transitions/effects.h"
#include "transitions/random.h"
#include "transitions/transition.h"

namespace korvel {
namespace {

struct Args {
  std::string mode;
  std::string korvel;
  std::string mdp = "/usr/bin/mdp";
  std::uint32_t seed = 0;  // 0: the seed that needs the shortest show
  // 0 or less takes the mode's own count: 3 for transitions, 10 for peers, 20 for startup, 50 for
  // latency.
  int repeats = 0;
  int seconds = 60;
  int width = 60;
  bool verbose = false;  // one line per transition or line move
  std::string record;    // startup: korvel --record to this file
};

// ---------------------------------------------------------------- transitions

void print_effect_table(const std::vector<EffectTiming>& timings) {
  std::printf("%-3s %-16s %4s %10s %10s %10s %9s %8s %7s\n", "n", "effect", "runs", "median_ms",
              "min_ms", "max_ms", "waits_ms", "ratio", "frames");
  double worst = 0.0;
  for (int n = 0; n < transition_count; ++n) {
    std::vector<double> walls, frames;
    for (const EffectTiming& t : timings) {
      if (t.effect != n) continue;
      walls.push_back(ms(t.wall_us));
      frames.push_back(t.frames);
    }
    // An effect without a run, as after a show that broke off, gets no row. The median of an empty
    // sample is 0, which would otherwise enter the summary as a deviation of 100%.
    if (walls.empty()) continue;
    // A median of 505 ms against waits of 500 ms gives 1.01, a deviation of 1%. Deviations count
    // in both directions, so an effect that ends early can be the worst as well.
    const double ratio = median(walls) / effect_waits_ms(effects[n]);
    worst = std::max(worst, std::abs(ratio - 1.0));
    std::printf("%-3d %-16s %4zu %10.2f %10.2f %10.2f %9d %8.4f %7.0f\n", n, effects[n].name,
                walls.size(), median(walls), percentile(walls, 0), percentile(walls, 100),
                effect_waits_ms(effects[n]), ratio, median(frames));
  }
  std::printf("largest deviation of a median from its sum of waits: %.2f%%\n", worst * 100.0);
}

// The effect of transition k is not recognised on the screen but taken from the sequence, so the
// sequence must come from the seed the program was started with and hold at least `needed`
// entries. The first transition that does not end stops the measurement, since the later ones
// could no longer be matched to their numbers; the caller notices by the shorter result.
std::vector<EffectTiming> time_transitions(Watch& w, const std::vector<int>& sequence, int needed,
                                           bool verbose) {
  std::vector<EffectTiming> timings;
  for (int k = 0; k < needed; ++k) {
    EffectTiming t{sequence[static_cast<std::size_t>(k)], 0, 0};
    // The deck starts over after its last slide: with four slides, transition 4 shows slide 0
    // again.
    if (!time_one_transition(w, k % transition_slides, &t, 5'000'000)) {
      std::fprintf(stderr, "transition %d (%s) never ended\n", k, effects[t.effect].name);
      break;
    }
    if (verbose) {
      std::printf("transition %2d at %9.3f ms: %-16s %9.3f ms, %d frames\n", k,
                  ms(steady_now_us() - w.session.exec_us), effects[t.effect].name, ms(t.wall_us),
                  t.frames);
    }
    timings.push_back(t);
  }
  return timings;
}

int measure_transitions(const Args& a) {
  const int repeats = a.repeats > 0 ? a.repeats : 3;
  constexpr int limit = 200;
  // The same seed goes to shortest_seed's search, to effect_sequence and to the program's command
  // line; with a different one in any place the timings would be booked under the wrong effects.
  const std::uint32_t seed = a.seed != 0 ? a.seed : shortest_seed(repeats, limit);
  const std::vector<int> sequence = effect_sequence(seed, limit);
  const int needed = transitions_needed(sequence, repeats);
  const std::string dir = make_temp_dir("transitions");
  // needed is 0 when the first 200 transitions do not play every effect often enough, which a seed
  // given by hand or a high repeat count can cause. The mode then ends before it starts the
  // program.
  if (needed == 0 || dir.empty() || !make_transition_deck(dir)) return 1;
  std::printf("seed %u: %d transitions, every effect at least %d times\n", seed, needed, repeats);
  Watch w;
  if (!start_watch(w,
                   {a.korvel, "--seed", std::to_string(seed), "--no-mouse", deck_pattern(dir)})) {
    return 1;
  }
  const std::vector<EffectTiming> timings = time_transitions(w, sequence, needed, a.verbose);
  send_keys(w.session, "\x1b");
  finish_child(w.session, 3'000'000);
  remove_tree(dir);
  print_effect_table(timings);
  // The table is printed for a partial run too; the exit status tells whether all transitions were
  // timed.
  return static_cast<int>(timings.size()) == needed ? 0 : 1;
}

// ---------------------------------------------------------------- scrolling

constexpr double tick_us = 86'400'000'000.0 / 1'573'040.0;
// These positions are the screen model's, counted from 0; the TextWindow in measure_scrolling
// counts from 1 and gets each of them plus one.
constexpr int scroll_top_row = 4;  // from 0
constexpr int scroll_left = 10;
constexpr int scroll_page_lines = 10;

// One change of the window's first row, as seen at the end of an update.
struct LineMove {
  std::int64_t at = 0;
  int top = 0;  // number of the line now in the window's first row
  bool label_changed = false;
};

// Reads the number out of the line itself: "L0042" gives 42. 0 stands for no numbered line in that
// place, as while an effect is still drawing, which works because the lines are numbered from 1.
int shown_top_line(const ScreenModel& m) {
  const std::string text = model_text(m, scroll_top_row, scroll_left, 5);
  return text.size() == 5 && text[0] == 'L' ? std::atoi(text.c_str() + 1) : 0;
}

// The page label stands in the row right below the window's ten lines: 4 + 10 = row 14.
std::string shown_label(const ScreenModel& m, int width) {
  return model_text(m, scroll_top_row + scroll_page_lines, scroll_left, width);
}

// Starts from what the screen shows at the call, so the page already there is not a move. Call it
// only once the first page is up, or its appearance would be recorded as the first move.
std::vector<LineMove> record_line_moves(Watch& w, int width, std::int64_t duration_us) {
  std::vector<LineMove> moves;
  int top = shown_top_line(w.model);
  std::string label = shown_label(w.model, width);
  const std::int64_t until = steady_now_us() + duration_us;
  while (steady_now_us() < until) {
    const Seen seen = pump(w, until - steady_now_us());
    const int now = shown_top_line(w.model);
    // Only completed updates count, so a window caught halfway through its redraw gives no false
    // move. If one read carries two moves, a single entry with a jump of two lines results, and
    // report_line_moves counts it as a skip.
    if (!seen.updated || now == top || now == 0) continue;
    const std::string now_label = shown_label(w.model, width);
    // The label is compared with the one at the previous move, so a change that arrives between
    // two moves is credited to the later one.
    moves.push_back({seen.at, now, now_label != label});
    top = now;
    label = now_label;
  }
  return moves;
}

// Holds the moves against a schedule that starts at the first move, so the wait before it does not
// enter the deviations; that wait is reported separately, measured from page_at.
void report_line_moves(const std::vector<LineMove>& moves, int delay, std::int64_t page_at) {
  // A line stays for delay + 1 ticks of about 54.925 ms. With width 60 the delay is 40, so a line
  // is due every 41 ticks, about 2252 ms.
  const double interval = (delay + 1) * tick_us;
  int skips = 0, labels = 0;
  double worst = 0.0;
  for (std::size_t j = 0; j < moves.size(); ++j) {
    // Any step other than one line down counts once, whatever its size: from 12 to 14 is one skip,
    // and so is 12 to 17.
    if (j > 0 && moves[j].top != moves[j - 1].top + 1) ++skips;
    labels += moves[j].label_changed ? 1 : 0;
    // The due time goes by position in the list, not by line number. After one lost line each
    // later move therefore appears a whole interval late.
    const double due = static_cast<double>(moves[0].at) + static_cast<double>(j) * interval;
    worst = std::max(worst, std::abs(static_cast<double>(moves[j].at) - due));
  }
  std::printf("advance_delay %d: a line every %d ticks = %.3f ms\n", delay, delay + 1,
              interval / 1000.0);
  // A mean needs two moves: with one the divisor below would be 0, and with none there is no
  // moves[0]. Only the schedule is printed then.
  if (moves.size() < 2) return;
  const double span = static_cast<double>(moves.back().at - moves.front().at);
  const double ratio = span / (static_cast<double>(moves.size() - 1) * interval);
  std::printf("line moves %zu (skipped or repeated lines %d), page-label changes %d\n",
              moves.size(), skips, labels);
  // The first page can appear anywhere within a tick, so its first wait may be up to one tick
  // shorter than the others: for delay 40, between about 2197 and 2252 ms.
  std::printf("first move %.3f ms after the first page (due within %.3f..%.3f ms)\n",
              ms(moves[0].at - page_at), delay * tick_us / 1000.0, interval / 1000.0);
  std::printf("mean interval %.3f ms; span/schedule ratio %.5f (%.3f%% off)\n",
              span / static_cast<double>(moves.size() - 1) / 1000.0, ratio,
              std::abs(ratio - 1.0) * 100.0);
  std::printf("largest deviation of a move from the schedule: %.3f ms\n", worst / 1000.0);
}

int measure_scrolling(const Args& a) {
  // A line number such as L0001 takes five columns, and shown_top_line needs all five to recognise
  // it.
  const int width = std::clamp(a.width, 6, 79);  // room for the line numbers
  const std::string dir = make_temp_dir("scroll");
  const TextWindow window{scroll_page_lines, width, scroll_top_row + 1, scroll_left + 1, 0x1F};
  if (dir.empty() || !write_background(slide_name(dir, 1, "DEB"), 0xB1, 0x17) ||
      !write_text(slide_name(dir, 1, "DET"), window, numbered_lines(3999, width))) {
    return 1;
  }
  Watch w;
  if (!start_watch(w, {a.korvel, "--no-mouse", deck_pattern(dir)})) return 1;
  const std::int64_t page_at = wait_for_row(w, scroll_top_row, "L0001", true, 5'000'000);
  std::vector<LineMove> moves;
  // Widened before the multiplication: from 2148 seconds on, the microseconds no longer fit a
  // 32-bit int.
  if (page_at >= 0) moves = record_line_moves(w, width, std::int64_t{a.seconds} * 1'000'000);
  send_keys(w.session, "\x1b");
  finish_child(w.session, 3'000'000);
  remove_tree(dir);
  if (page_at < 0) std::fprintf(stderr, "the first page never showed\n");
  // The delay is worked out here from the width and not read from the program, so it must follow
  // the program's own rule. For width 60 it is 40; the division drops the remainder, so width 61
  // gives 40 as well.
  report_line_moves(moves, 2 * width / 3, page_at);
  return moves.size() >= 2 ? 0 : 1;
}

// ---------------------------------------------------------------- start-up and memory

constexpr int full_deck_slides = 60;
constexpr int full_text_lines = 3999;
constexpr int full_line_length = 79;  // with its line feed, one stored line of 80

bool make_full_deck(const std::string& dir) {
  const TextWindow window{23, 80, 1, 1, 0x1F};
  const std::vector<std::string> lines = numbered_lines(full_text_lines, full_line_length);
  for (int i = 1; i <= full_deck_slides; ++i) {
    // Neighbouring slides get different shades. Slide 1 must keep 0xB0, the light shade, because
    // time_one_start looks for that glyph to accept a first frame.
    const bool odd = i % 2 != 0;
    if (!write_background(slide_name(dir, i, "DEB"), odd ? 0xB0 : 0xB2, 0x17) ||
        !write_text(slide_name(dir, i, "DET"), window, lines)) {
      return false;
    }
  }
  return true;
}

// Both times count from exec; -1 means that it was not seen.
struct StartTiming {
  std::int64_t first_byte_us = -1;
  std::int64_t first_frame_us = -1;
};

// Each start gets a Watch of its own, so neither the model nor the byte counts carry anything over
// from the run before.
StartTiming time_one_start(const Args& a, const std::string& pattern) {
  StartTiming t;
  Watch w;
  std::vector<std::string> words = {a.korvel, "--seed", "1", "--no-mouse", pattern};
  if (!a.record.empty()) words.insert(words.end(), {"--record", a.record});
  if (!start_watch(w, words)) return t;
  const std::int64_t deadline = steady_now_us() + 5'000'000;
  // Ends at the first completed update, so the glyph test below looks at the screen as that frame
  // left it, together with whatever came in the same read.
  while (t.first_frame_us < 0 && steady_now_us() < deadline) {
    const Seen seen = pump(w, deadline - steady_now_us());
    if (seen.updated) t.first_frame_us = seen.at - w.session.exec_us;
  }
  // The first slide's background glyph (light shade) shows the frame is the
  // transition's, not an error text.
  if (model_count(w.model, U'\u2591') == 0) {
    t.first_frame_us = -1;
  }
  if (w.session.first_byte_us >= 0) t.first_byte_us = w.session.first_byte_us - w.session.exec_us;
  kill(w.session.pid, SIGTERM);  // the show ends as by Esc, the effect cut short
  finish_child(w.session, 3'000'000);
  return t;
}

int measure_startup(const Args& a) {
  const int runs = a.repeats > 0 ? a.repeats : 20;
  const std::string dir = make_temp_dir("startup");
  if (dir.empty() || !make_full_deck(dir)) return 1;
  std::vector<double> bytes, frames;
  for (int i = 0; i < runs; ++i) {
    const StartTiming t = time_one_start(a, deck_pattern(dir));
    // A run without a valid frame is left out of both samples, so the two medians rest on the same
    // runs. The exit status is 1 if even one was dropped.
    if (t.first_frame_us < 0) continue;
    bytes.push_back(ms(t.first_byte_us));
    frames.push_back(ms(t.first_frame_us));
  }
  remove_tree(dir);
  std::printf("%d slides of %d lines, %d runs\n", full_deck_slides, full_text_lines, runs);
  std::printf("exec to first byte:  median %.3f ms, p90 %.3f ms, max %.3f ms\n", median(bytes),
              percentile(bytes, 90), percentile(bytes, 100));
  std::printf("exec to first frame: median %.3f ms, p90 %.3f ms, max %.3f ms\n", median(frames),
              percentile(frames, 90), percentile(frames, 100));
  return static_cast<int>(frames.size()) == runs ? 0 : 1;
}

// Peak resident memory of korvel showing four slides of the full deck.
long korvel_peak_kb(const std::string& korvel, const std::string& dir) {
  Watch w;
  if (!start_watch(w, {korvel, "--seed", "1", "--no-mouse", deck_pattern(dir)})) return -1;
  wait_for_row(w, 0, "L0001", true, 5'000'000);
  // With the first slide this makes the four that measure_memory reports. Each pause of 1.5 s is
  // longer than the longest effect (longest_effect_ms is 1100), and reading goes on meanwhile so
  // that the program does not block on a full pty.
  for (int i = 0; i < 3; ++i) {
    send_keys(w.session, "\x1b[17~");  // F6: the next slide, a new text load
    drain_for(w, 1'500'000);
  }
  send_keys(w.session, "\x1b");
  finish_child(w.session, 3'000'000);
  // The peak comes with the resource usage of the ended child, so it is read after finish_child.
  // Linux gives it in kilobytes.
  return w.session.usage.ru_maxrss;
}

// The same lines as markdown, cut into slides that fit the screen (mdp
// refuses a slide taller than the terminal).
bool write_markdown(const std::string& path, int text_count) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const std::vector<std::string> lines = numbered_lines(full_text_lines, full_line_length);
  int in_slide = 0;
  for (int t = 0; t < text_count; ++t) {
    for (const std::string& line : lines) {
      // The separator is written only when another line follows, so no empty slide ends the file.
      // in_slide is not reset between texts: one text of 3999 lines makes 199 slides of 20 and one
      // of 19, and the next text goes on in that last slide.
      if (in_slide == 20) {
        std::fputs("\n---\n\n", out);
        in_slide = 0;
      }
      std::fprintf(out, "%s\n", line.c_str());
      ++in_slide;
    }
  }
  // Lines still in the buffer are written by fclose, so a full disk may show only in its result.
  return std::fclose(out) == 0;
}

long mdp_peak_kb(const std::string& mdp, const std::string& markdown) {
  Watch w;
  if (!start_watch(w, {mdp, markdown})) return -1;
  // The row where mdp places its text is not fixed here, so any row will do. The limit is a minute
  // because the larger file holds 239,940 lines.
  const std::int64_t shown = wait_for_row(w, any_row, "L0001", true, 60'000'000);
  std::printf("mdp showed its first slide %.1f ms after exec\n",
              shown < 0 ? -1.0 : ms(shown - w.session.exec_us));
  for (int i = 0; i < 3; ++i) {
    send_keys(w.session, " ");
    drain_for(w, 300'000);
  }
  send_keys(w.session, "q");
  finish_child(w.session, 10'000'000);
  return w.session.usage.ru_maxrss;
}

// Runs mdp on one text and then on all sixty. The ratio is korvel's peak divided by mdp's, so
// 0.250 means that korvel needed a quarter of the memory. The markdown goes into dir, which the
// caller removes afterwards.
void compare_with_mdp(const std::string& mdp, const std::string& dir, long korvel_kb) {
  if (access(mdp.c_str(), X_OK) != 0) {
    std::printf("no %s to compare with (apt-get install mdp)\n", mdp.c_str());
    return;
  }
  for (int texts : {1, full_deck_slides}) {
    const std::string markdown = dir + "/deck-" + std::to_string(texts) + ".md";
    if (!write_markdown(markdown, texts)) continue;
    const long mdp_kb = mdp_peak_kb(mdp, markdown);
    std::printf("mdp, the lines of %d text(s) (%d lines): peak RSS %ld kB; korvel/mdp %.3f\n",
                texts, texts * full_text_lines, mdp_kb,
                mdp_kb > 0 ? static_cast<double>(korvel_kb) / static_cast<double>(mdp_kb) : 0.0);
  }
}

int measure_memory(const Args& a) {
  const std::string dir = make_temp_dir("memory");
  if (dir.empty() || !make_full_deck(dir)) return 1;
  const long korvel_kb = korvel_peak_kb(a.korvel, dir);
  std::printf("korvel, %d slides of %d lines, 4 shown: peak RSS %ld kB\n", full_deck_slides,
              full_text_lines, korvel_kb);
  compare_with_mdp(a.mdp, dir, korvel_kb);
  remove_tree(dir);
  return korvel_kb > 0 ? 0 : 1;
}

// ---------------------------------------------------------------- input latency

constexpr int help_title_row = 7;  // the panel's title row, from 0
// The panel is recognised by this text in its row, both when it appears and when it goes.
const char help_title[] = "Press Any Key";

// Opens and closes the help panel `runs` times, noting each latency in ms.
void time_help_panel(Watch& w, int runs, std::vector<double>& open, std::vector<double>& close) {
  for (int i = 0; i < runs; ++i) {
    std::int64_t sent = send_keys(w.session, "\x1bOP");  // F1
    std::int64_t shown = wait_for_row(w, help_title_row, help_title, true, 1'000'000);
    if (shown < 0) return;
    open.push_back(ms(shown - sent));
    // wait_for_row looks at the screen before it reads, so it would return at once if the screen
    // already met the condition. The pause takes in output that trails behind the panel, before
    // the next key is timed.
    drain_for(w, 20'000);
    sent = send_keys(w.session, "x");  // any key closes the panel
    shown = wait_for_row(w, help_title_row, help_title, false, 1'000'000);
    if (shown < 0) return;
    close.push_back(ms(shown - sent));
    drain_for(w, 20'000);
  }
}

int measure_latency(const Args& a) {
  const int runs = a.repeats > 0 ? a.repeats : 50;
  const std::string dir = make_temp_dir("latency");
  // A page that never scrolls; each key starts its end-of-text wait afresh.
  if (dir.empty() || !write_background(slide_name(dir, 1, "DEB"), 0xB1, 0x17) ||
      !write_text(slide_name(dir, 1, "DET"), TextWindow{3, 80, 1, 1, 0x1F},
                  numbered_lines(3, 40))) {
    return 1;
  }
  Watch w;
  if (!start_watch(w, {a.korvel, "--seed", "1", "--no-mouse", deck_pattern(dir)})) return 1;
  std::vector<double> open, close;
  // If the page never shows, both lists stay empty, the figures print as 0 and the mode returns 1.
  if (wait_for_row(w, 0, "L0001", true, 5'000'000) >= 0) time_help_panel(w, runs, open, close);
  send_keys(w.session, "\x1b");
  finish_child(w.session, 3'000'000);
  remove_tree(dir);
  std::printf("F1 to help panel shown: %zu runs, median %.3f ms, p99 %.3f ms, max %.3f ms\n",
              open.size(), median(open), percentile(open, 99), percentile(open, 100));
  std::printf("key to help panel gone: %zu runs, median %.3f ms, p99 %.3f ms, max %.3f ms\n",
              close.size(), median(close), percentile(close, 99), percentile(close, 100));
  // Closing is the last step of a round, so a full `close` means that every round was completed.
  return static_cast<int>(close.size()) == runs ? 0 : 1;
}

// ---------------------------------------------------------------- command line

const char usage[] =
    "usage: whole_program_tool MODE KORVEL [options]\n"
    "  transitions  wall time of each effect against its sum of waits\n"
    "               [--seed N] [--repeats R (3)] [--verbose 1]\n"
    "  scroll       automatic scrolling against its tick schedule\n"
    "               [--seconds S (60)] [--width W (60), 6-79: advance_delay 2W/3]\n"
    "  startup      exec to the first frame, 60 slides of 3999 lines [--repeats N (20)]\n"
    "               [--record FILE: korvel --record FILE]\n"
    "  memory       peak RSS of korvel and of mdp on the same lines [--mdp PATH]\n"
    "  latency      key to changed screen (F1, help panel) [--repeats N (50)]\n"
    "  peers        exec to first byte and peak RSS on a small deck, korvel and mdp -f\n"
    "               taking turns [--repeats N (10)] [--mdp PATH]\n";

// One "--name value" pair; false for a name it does not know.
bool apply_option(const std::string& name, const char* value, Args& a) {
  if (name == "--seed") {
    a.seed = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
  } else if (name == "--repeats") {
    a.repeats = std::atoi(value);
  } else if (name == "--seconds") {
    a.seconds = std::atoi(value);
  } else if (name == "--width") {
    a.width = std::atoi(value);
  } else if (name == "--mdp") {
    a.mdp = value;
  } else if (name == "--record") {
    a.record = value;
  } else if (name == "--verbose") {
    a.verbose = std::atoi(value) != 0;
  } else {
    return false;
  }
  return true;
}

bool parse_args(int argc, char** argv, Args& a) {
  // After the program's name, the mode and korvel's path, the options must come in pairs: five
  // arguments pass, four do not. The mode itself is checked in run_mode.
  if (argc < 3 || (argc - 3) % 2 != 0) return false;
  a.mode = argv[1];
  a.korvel = argv[2];
  for (int i = 3; i + 1 < argc; i += 2) {
    if (!apply_option(argv[i], argv[i + 1], a)) return false;
  }
  return true;
}

// ---------------------------------------------------------------- peers

struct PeerRun {
  double first_byte_ms = -1;
  long peak_kb = -1;
};

// Started on the pty, shown for a second, ended with its quit key.
PeerRun one_peer_run(const std::vector<std::string>& argv, const char* quit) {
  PeerRun r;
  Watch w;
  if (!start_watch(w, argv)) return r;
  const std::int64_t deadline = steady_now_us() + 5'000'000;
  while (w.session.first_byte_us < 0 && steady_now_us() < deadline) pump(w, 100'000);
  // The second starts at the first byte, or after the five seconds allowed for it. Both programs
  // are thus given the same time on the screen before their peak is taken.
  drain_for(w, 1'000'000);
  send_keys(w.session, quit);
  finish_child(w.session, 5'000'000);
  if (w.session.first_byte_us >= 0)
    r.first_byte_ms = ms(w.session.first_byte_us - w.session.exec_us);
  r.peak_kb = w.session.usage.ru_maxrss;
  return r;
}

void print_peer(const char* name, const std::vector<PeerRun>& runs) {
  std::vector<double> bytes, kb;
  for (const PeerRun& r : runs) {
    // A run that sent nothing has no start time, but its peak is still in the sample, as -1 if the
    // program could not be started. The run count printed covers all runs.
    if (r.first_byte_ms >= 0) bytes.push_back(r.first_byte_ms);
    kb.push_back(static_cast<double>(r.peak_kb));
  }
  std::printf(
      "%-7s exec to first byte median %.3f ms (min %.3f, max %.3f); peak RSS median %.0f kB"
      " (%zu runs)\n",
      name, median(bytes), percentile(bytes, 0), percentile(bytes, 100), median(kb), runs.size());
}

// A small deck side by side with mdp -f on the same four slides, runs taken
// in turn so that both see the same machine.
int measure_peers(const Args& a) {
  const int runs = a.repeats > 0 ? a.repeats : 10;
  const std::string dir = make_temp_dir("peers");
  const std::string markdown = dir + "/deck.md";
  if (dir.empty() || !make_transition_deck(dir)) return 1;
  std::FILE* out = std::fopen(markdown.c_str(), "wb");
  if (out == nullptr) return 1;
  for (int i = 0; i < transition_slides; ++i) {
    // The separator goes before every slide but the first, so mdp gets exactly as many slides as
    // the korvel deck has.
    std::fprintf(out, "%s# %s\n\nx\n", i > 0 ? "\n---\n\n" : "", slide_marker(i).c_str());
  }
  std::fclose(out);
  // Looked up once, before the runs; without mdp only korvel is measured.
  const bool with_mdp = access(a.mdp.c_str(), X_OK) == 0;
  std::vector<PeerRun> korvel_runs, mdp_runs;
  for (int i = 0; i < runs; ++i) {
    korvel_runs.push_back(
        one_peer_run({a.korvel, "--seed", "1", "--no-mouse", deck_pattern(dir)}, "\x1b"));
    if (with_mdp) mdp_runs.push_back(one_peer_run({a.mdp, "-f", markdown}, "q"));
  }
  remove_tree(dir);
  print_peer("korvel", korvel_runs);
  if (with_mdp) print_peer("mdp -f", mdp_runs);
  // This mode has no pass mark: it returns 1 only when the decks cannot be written.
  return 0;
}

// Status 2 stands for a wrong command line, here as in main; 1 is left to a measurement that
// failed.
int run_mode(const Args& a) {
  if (a.mode == "peers") return measure_peers(a);
  if (a.mode == "transitions") return measure_transitions(a);
  if (a.mode == "scroll") return measure_scrolling(a);
  if (a.mode == "startup") return measure_startup(a);
  if (a.mode == "memory") return measure_memory(a);
  if (a.mode == "latency") return measure_latency(a);
  std::fputs(usage, stderr);
  return 2;
}

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
  korvel::Args args;
  if (!korvel::parse_args(argc, argv, args)) {
    std::fputs(korvel::usage, stderr);
    return 2;
  }
  // Line buffering shows each result as soon as it is measured, even into a pipe or a file, where
  // stdout is otherwise held back in large blocks. It must be set before the first output.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return korvel::run_mode(args);
}

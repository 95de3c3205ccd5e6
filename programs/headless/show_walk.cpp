#include "programs/headless/show_walk.h"

#include <algorithm>
#include <cstring>

#include "export/slide_label.h"
#include "platform/pc_state.h"
#include "platform/virtual/virtual_host.h"
#include "programs/headless/script.h"
#include "programs/headless/snapshots.h"
#include "terminal_codec/presenter.h"

namespace korvel {

namespace {

struct WalkState {
  bool walking = false;
  WalkPages pages = WalkPages::first;
  std::uint32_t seen_slides = 0;  // position change counters at the last look
  std::uint32_t seen_pages = 0;
  int slides_taken = 0;
  int page_number = 0;
  int screens_taken = 0;
  bool cut_short = false;
  bool completed = false;
  bool recording = false;
  std::uint32_t marked_slides = 0;  // without a walk: the slide last marked
  TerminalView view;
  PcFrame last;
  std::vector<CastEvent> events;
};

WalkState walk;

void note_present();
void note_poll();

// A screen stands this long before the walk goes on, so that what follows
// it in a cast comes after its marker: a player seeking to the marker plays
// every event up to the marker's time, and must not draw the next screen.
constexpr std::int64_t walk_stand_us = virtual_poll_step_us;

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string screen_name(const ShowPosition& at) {
  std::string name = slide_label(at);
  if (walk.pages == WalkPages::all) name += "-" + two_digits(walk.page_number);
  return name;
}

bool on_last_page(const ShowPosition& at) {
  return walk.pages == WalkPages::first || at.page_lines <= 0 ||
         at.top_line + at.page_lines >= at.line_count;
}

void take_screen(const ShowPosition& at) {
  const std::int64_t now = virtual_elapsed_us();
  const std::string name = screen_name(at);
  virtual_snapshot_at(now, name);
  if (walk.recording) walk.events.push_back({now, 'm', name});
  ++walk.screens_taken;
}

// After a screen: the next page, the next slide, or the end of the walk.
void go_on(const ShowPosition& at) {
  const std::int64_t now = virtual_elapsed_us();
  const bool last_slide = walk.slides_taken >= at.slide_count;
  if (walk.screens_taken >= walk_screen_limit) walk.cut_short = true;
  if (walk.cut_short || (last_slide && on_last_page(at))) {
    walk.completed = !walk.cut_short;
    virtual_stop_at(now, 0);
  } else {
    virtual_key_at(now + walk_stand_us, script_key_code(on_last_page(at) ? "F6" : "PgDn"));
  }
}

}  // namespace

void walk_show(WalkPages pages) {
  walk.walking = true;
  walk.pages = pages;
  virtual_add_tap({note_present, note_poll, nullptr, reset_show_walk});
}

bool walk_cut_short() { return walk.cut_short; }

bool walk_completed() { return walk.completed; }

int walk_screens_taken() { return walk.screens_taken; }

void walk_record_terminal() {
  walk.recording = true;
  virtual_add_tap({note_present, note_poll, nullptr, reset_show_walk});
}

const std::vector<CastEvent>& walk_recorded_events() { return walk.events; }

std::vector<CastEvent> walk_events_standing(std::int64_t stand_us) {
  std::vector<CastEvent> events;
  std::int64_t later = 0;
  for (const CastEvent& event : walk.events) {
    events.push_back(event);
    events.back().at_us += later;
    if (event.code == 'm') later += std::max<std::int64_t>(stand_us - walk_stand_us, 0);
  }
  // The last screen stands as long: an empty output ends the cast there.
  if (!events.empty() && events.back().code == 'm')
    events.push_back({events.back().at_us + stand_us, 'o', ""});
  return events;
}

namespace {

// A slide stands once the viewer first waits for a key after it was noted or
// a page of it was drawn: its transition has ended by then.
void note_poll() {
  const ShowPosition& at = pc_state().position;
  if (!walk.walking && walk.recording && at.slide_index >= 0 &&
      at.slide_changes != walk.marked_slides) {
    // A run of its own, recorded: each slide is marked as it first stands.
    walk.marked_slides = at.slide_changes;
    note_present();
    walk.events.push_back({virtual_elapsed_us(), 'm', slide_label(at)});
    return;
  }
  if (!walk.walking || at.slide_index < 0) return;
  if (at.slide_changes == walk.seen_slides && at.page_changes == walk.seen_pages) return;
  if (at.slide_changes != walk.seen_slides) {
    ++walk.slides_taken;
    walk.page_number = 0;
  }
  walk.seen_slides = at.slide_changes;
  walk.seen_pages = at.page_changes;
  ++walk.page_number;
  // Input is looked at before the page drawn last is presented: the marker
  // must follow that page, as a terminal is sent it at the next present.
  note_present();
  take_screen(at);
  go_on(at);
}

void note_present() {
  const PcState& s = pc_state();
  if (!walk.recording || !s.show_started || s.released) return;
  PcFrame next;
  next.screen.cells = s.screen.cells;
  next.screen.blink_mode = s.screen.blink_mode == 0 ? 0 : 1;
  if (walk.view.known && next == walk.last) return;
  // The modes the terminal host sets when it takes a terminal, which the
  // presenter's frames count on: no autowrap, line feed straight down.
  std::string bytes = walk.view.known ? "" : "\x1b[?7l\x1b[20l";
  std::string frame;
  new_frame(walk.view, next, PresenterCaps{}, frame);
  bytes += frame;
  walk.last = next;
  if (!frame.empty()) walk.events.push_back({virtual_elapsed_us(), 'o', std::move(bytes)});
}

}  // namespace

void reset_show_walk() { walk = WalkState{}; }

}  // namespace korvel

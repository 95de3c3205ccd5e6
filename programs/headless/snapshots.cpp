#include "programs/headless/snapshots.h"

#include <algorithm>

#include "platform/pc_state.h"

namespace korvel {

namespace {

struct DueSnapshot {
  std::int64_t at_us;
  std::string name;
};

struct SnapshotState {
  bool watching = false;         // the tap is on the machine
  std::vector<DueSnapshot> due;  // by time; equal times in scheduling order
  std::size_t due_next = 0;      // the first of due not taken yet
  std::vector<VirtualSnapshot> snapshots;
  void (*sink)(const VirtualSnapshot&) = nullptr;  // takes them as they are taken
  bool keep_sent = false;  // those sent on are also kept, for the images made after the run
};

SnapshotState state;

// Sent on, a snapshot is not kept unless asked: a script of any number of
// them runs in the memory of one.
void keep_snapshot(VirtualSnapshot& shot) {
  if (state.sink != nullptr) state.sink(shot);
  if (state.sink == nullptr || state.keep_sent) state.snapshots.push_back(std::move(shot));
}

// Takes every snapshot due before the given time, from the screen as it is.
// Taken ones are passed by, not erased: a long list is walked once.
void take_snapshots_before(std::int64_t limit_us) {
  auto& due = state.due;
  std::size_t& next = state.due_next;
  for (; next < due.size() && due[next].at_us < limit_us; ++next) {
    VirtualSnapshot shot{};
    shot.at_us = due[next].at_us;
    shot.name = std::move(due[next].name);
    shot.screen = pc_state().screen;
    keep_snapshot(shot);
  }
  if (next == due.size()) {
    due.clear();
    next = 0;
  }
}

void forget_snapshots() { state = SnapshotState{}; }

void watch_machine() {
  if (state.watching) return;
  VirtualTap tap;
  tap.shown_until = take_snapshots_before;
  tap.reset = forget_snapshots;
  virtual_add_tap(tap);
  state.watching = true;
}

}  // namespace

void virtual_snapshot_at(std::int64_t at_us, const std::string& name) {
  watch_machine();
  auto& due = state.due;
  auto later = [](std::int64_t at, const DueSnapshot& other) { return at < other.at_us; };
  const auto from = due.begin() + static_cast<std::ptrdiff_t>(state.due_next);
  due.insert(std::upper_bound(from, due.end(), at_us, later), DueSnapshot{at_us, name});
}

const std::vector<VirtualSnapshot>& virtual_snapshots() { return state.snapshots; }

void virtual_send_snapshots_to(void (*sink)(const VirtualSnapshot&), bool keep_them) {
  watch_machine();
  state.sink = sink;
  state.keep_sent = keep_them;
}

}  // namespace korvel

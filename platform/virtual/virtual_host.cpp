// The virtual host: time moves only when the program waits, input arrives
// from a schedule, and taps learn what the screen shows until when.
#include "platform/virtual/virtual_host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/host.h"
#include "platform/pc_state.h"

namespace korvel {

namespace {

constexpr std::int64_t us_per_day = 86'400'000'000;

enum class EventKind { key, motion, press, file_change };

struct VirtualEvent {
  std::int64_t at_us;
  EventKind kind;
  KeyCode key;
  int dx;
  int dy;
  int button;
  std::string path = {};    // file_change: the file that changed
  std::string source = {};  // and the file whose bytes it takes first ("": none)
};

struct VirtualState {
  std::int64_t start_of_day_us = 0;
  std::int64_t now_us = 0;
  std::vector<VirtualEvent> events;  // by time; equal times in scheduling order
  std::vector<VirtualTap> taps;
  std::int64_t stop_at_us = -1;
  int stop_status = 0;
  std::string output;
  int hand_overs = 0;
  std::string handed_over;
  std::int64_t interpreter_time_us = 0;
  std::vector<VirtualInterpreterRun> interpreter_runs;
  std::int64_t last_wait_offered_us = 0;
  bool following = false;  // follow_folders was called
};

VirtualState machine;

template <typename T>
void insert_by_time(std::vector<T>& list, T item) {
  auto later = [](std::int64_t at, const T& other) { return at < other.at_us; };
  list.insert(std::upper_bound(list.begin(), list.end(), item.at_us, later), std::move(item));
}

void schedule(VirtualEvent event) { insert_by_time(machine.events, event); }

// Calls one member of every tap. By index, on a copy: a tap may add another,
// which then hears this call too.
template <typename Call>
void tell_taps(Call call) {
  for (std::size_t i = 0; i < machine.taps.size(); ++i) call(VirtualTap(machine.taps[i]));
}

// What the screen shows now stands for every virtual time before limit_us.
void tell_shown_until(std::int64_t limit_us) {
  tell_taps([limit_us](const VirtualTap& tap) {
    if (tap.shown_until != nullptr) tap.shown_until(limit_us);
  });
}

// As an editor saves: the new bytes replace the file whole. A source that
// cannot be read leaves the file as it was; the change is told either way.
// Nothing happens, to the file either, while the show follows no folders.
void change_file(const VirtualEvent& event) {
  if (!machine.following) return;
  if (!event.source.empty()) {
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t limit = 16u << 20;
    if (read_file(event.source.c_str(), limit, -1, bytes) == FileStatus::ok) {
      std::string why;
      replace_file(event.path, std::string(bytes.begin(), bytes.end()), {}, why);
    }
  }
  note_file_changed(event.path);
}

void deliver(const VirtualEvent& event) {
  switch (event.kind) {
    case EventKind::key:
      keyboard_push_key(event.key);
      break;
    case EventKind::motion:
      mouse_add_motion(event.dx, event.dy);
      break;
    case EventKind::press:
      mouse_add_press(event.button);
      break;
    case EventKind::file_change:
      change_file(event);
      break;
  }
}

void deliver_due_events() {
  auto& events = machine.events;
  std::size_t done = 0;
  for (; done < events.size() && events[done].at_us <= machine.now_us; ++done)
    deliver(events[done]);
  events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(done));
}

bool event_due() {
  return !machine.events.empty() && machine.events.front().at_us <= machine.now_us;
}

// A poll with nothing due waits one step, or less when its wait is shorter or
// input falls due sooner: like a real poll, it returns when input arrives.
std::int64_t wait_step(std::int64_t max_wait_us) {
  std::int64_t step = std::clamp<std::int64_t>(max_wait_us, 0, virtual_poll_step_us);
  if (!machine.events.empty()) step = std::min(step, machine.events.front().at_us - machine.now_us);
  return step;
}

bool could_start(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, X_OK) == 0;
}

}  // namespace

void virtual_reset(std::int64_t start_time_of_day_us) {
  tell_taps([](const VirtualTap& tap) {
    if (tap.reset != nullptr) tap.reset();
  });
  machine = VirtualState{};
  machine.start_of_day_us = ((start_time_of_day_us % us_per_day) + us_per_day) % us_per_day;
  pc_state().mouse.installed = true;
}

std::int64_t virtual_elapsed_us() { return machine.now_us; }

void virtual_key_at(std::int64_t at_us, KeyCode code) {
  schedule({at_us, EventKind::key, code, 0, 0, 0});
}

void virtual_mouse_motion_at(std::int64_t at_us, int dx, int dy) {
  schedule({at_us, EventKind::motion, 0, dx, dy, 0});
}

void virtual_mouse_press_at(std::int64_t at_us, int button) {
  schedule({at_us, EventKind::press, 0, 0, 0, button});
}

void virtual_add_tap(const VirtualTap& tap) {
  for (const VirtualTap& t : machine.taps) {
    if (t == tap) return;
  }
  machine.taps.push_back(tap);
}

void virtual_stop_at(std::int64_t at_us, int status) {
  if (machine.stop_at_us >= 0 && machine.stop_at_us <= at_us) return;
  machine.stop_at_us = std::max<std::int64_t>(at_us, 0);
  machine.stop_status = status != 0 ? status : stop_status_zero;
}

void virtual_set_mouse(bool installed) { pc_state().mouse.installed = installed; }

const std::string& virtual_output() { return machine.output; }
void virtual_set_interpreter_time(std::int64_t duration_us) {
  machine.interpreter_time_us = std::max<std::int64_t>(duration_us, 0);
}

const std::vector<VirtualInterpreterRun>& virtual_interpreter_runs() {
  return machine.interpreter_runs;
}

int virtual_hand_overs() { return machine.hand_overs; }
const std::string& virtual_handed_over_output() { return machine.handed_over; }

// ---- host.h ----------------------------------------------------------------

std::int64_t host_time_of_day_us() {
  return (machine.start_of_day_us + machine.now_us) % us_per_day;
}

std::int64_t host_monotonic_us() { return machine.now_us; }

void host_sleep_until(std::int64_t monotonic_deadline_us) {
  tell_shown_until(std::max(monotonic_deadline_us, machine.now_us + 1));
  machine.now_us = std::max(machine.now_us, monotonic_deadline_us);
}

void host_present(const PcState&) {
  tell_taps([](const VirtualTap& tap) {
    if (tap.presented != nullptr) tap.presented();
  });
  tell_shown_until(machine.now_us + 1);
}

void virtual_file_change_at(std::int64_t at_us, const std::string& path,
                            const std::string& source) {
  schedule({at_us, EventKind::file_change, 0, 0, 0, 0, path, source});
}

bool host_follow_folders(const std::vector<std::string>&, std::string&) {
  machine.following = true;
  return true;
}

void host_pump_input(std::int64_t max_wait_us) {
  const std::int64_t began = machine.now_us;
  if (max_wait_us > 0) machine.last_wait_offered_us = max_wait_us;
  tell_taps([](const VirtualTap& tap) {
    if (tap.polling != nullptr) tap.polling();
  });
  tell_shown_until(began + 1);
  if (!event_due()) machine.now_us += wait_step(max_wait_us);
  deliver_due_events();
  tell_shown_until(std::max(machine.now_us, began + 1));
}

int host_run_interpreter(const char* path, const char* pending_output) {
  if (!could_start(path)) return 0;
  ++machine.hand_overs;
  machine.handed_over = pending_output != nullptr ? pending_output : "";
  machine.interpreter_runs.push_back({machine.now_us, path, machine.interpreter_time_us});
  if (machine.interpreter_time_us > 0)
    host_sleep_until(machine.now_us + machine.interpreter_time_us);
  return 1;
}

void host_console_echo(const char* bytes, std::size_t count, std::uint8_t) {
  machine.output.append(bytes, count);
}

void host_release() {}

void host_standard_output(const char* text) { machine.output += text; }

// The program learns of the stop while the screen still shows what it showed
// at the stop's time, so the taps hear of it now: no later wait would tell
// them.
int host_stop_status() {
  const bool stopped = machine.stop_at_us >= 0 && machine.now_us >= machine.stop_at_us;
  if (stopped) tell_shown_until(machine.stop_at_us + 1);
  return stopped ? machine.stop_status : 0;
}

// The virtual machine's input is a script or a file: it never hangs up.
bool host_input_hung_up(int) { return false; }

void host_reset() {
  host_printer_close();
  virtual_reset();
}

std::int64_t virtual_last_wait_offered_us() { return machine.last_wait_offered_us; }

}  // namespace korvel

// The machine's state record and the hosts' way of feeding it input.
#include "platform/pc_state.h"

#include <algorithm>
#include <cstdint>

#include "platform/host.h"
#include "platform/key_codes.h"

namespace korvel {

namespace {

// The screen a PC leaves after boot: blanks in light grey on black, the
// attribute set_text_mode finds under the cursor.
PcState booted_pc() {
  PcState fresh;
  for (int cell = 0; cell < screen_cells; ++cell) {
    fresh.screen.cells[2 * cell] = ' ';
    fresh.screen.cells[2 * cell + 1] = fresh.console.start_attribute;
  }
  return fresh;
}

PcState state = booted_pc();

bool keyboard_has_room(int bytes) { return state.keyboard.count + bytes <= keyboard_queue_size; }

void keyboard_append(std::uint8_t byte) {
  KeyboardState& k = state.keyboard;
  k.bytes[(k.head + k.count) % keyboard_queue_size] = byte;
  ++k.count;
}

// Kept within 32 bits however much piles up; the read clamps to the driver's 16.
std::int32_t add_motion(std::int32_t total, int delta) {
  constexpr std::int32_t limit = 1 << 30;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{total} + delta, -limit, limit));
}

}  // namespace

PcState& pc_state() { return state; }

void reset_pc_state() { state = booted_pc(); }

void note_slide(int index, int count, const char* background_path) {
  ShowPosition& p = state.position;
  p.slide_index = index;
  p.slide_count = count;
  p.background_path = background_path;
  // The new slide's page is not known until its text is drawn; the page it
  // then draws counts as a change even when it matches the last slide's.
  p.page_lines = -1;
  ++p.slide_changes;
}

void note_next_slide(const char* background_path) { state.position.next_path = background_path; }

void note_slide_list(const std::string* background_paths, int count) {
  ShowPosition& p = state.position;
  p.slides.assign(background_paths, background_paths + std::max(count, 0));
  ++p.list_changes;
}

void note_page(int top_line, int page_lines, int line_count) {
  ShowPosition& p = state.position;
  if (p.top_line == top_line && p.page_lines == page_lines && p.line_count == line_count &&
      p.page_changes != 0)
    return;
  p.top_line = top_line;
  p.page_lines = page_lines;
  p.line_count = line_count;
  ++p.page_changes;
}

// A full queue drops the keystroke, as the PC's keyboard buffer does.
void keyboard_push(std::uint8_t byte) {
  if (keyboard_has_room(1)) keyboard_append(byte);
}

// An extended key goes in whole or not at all, so a reader never sees the 0
// without its scan code.
void keyboard_push_key(KeyCode code) {
  if (code == 0) return;
  if (code < 0x100) {
    keyboard_push(static_cast<std::uint8_t>(code));
    return;
  }
  if (!keyboard_has_room(2)) return;
  keyboard_append(0);
  keyboard_append(static_cast<std::uint8_t>(code >> 8));
}

bool keyboard_push_shared_key(KeyCode code) {
  if (code == 0 || state.keyboard.count > 2) return false;
  keyboard_push_key(code);
  return true;
}

bool request_slide(int index) {
  if (index < 0 || !keyboard_push_shared_key(keys::go_to)) return false;
  state.requested_slide = index;
  return true;
}

bool slide_request_waiting() { return state.requested_slide >= 0; }

bool file_changes_waiting() { return !state.changed_files.empty(); }

int take_requested_slide() {
  const int index = state.requested_slide;
  state.requested_slide = -1;
  return index;
}

// Whether the extended key waits in the keyboard already.
bool extended_key_waits(KeyCode code) {
  const KeyboardState& k = state.keyboard;
  for (int i = 0; i + 1 < k.count; ++i) {
    if (k.bytes[(k.head + i) % keyboard_queue_size] == 0 &&
        k.bytes[(k.head + i + 1) % keyboard_queue_size] == keys::scan_code(code))
      return true;
  }
  return false;
}

// Announced again while no announcement waits: a wait that dropped the key
// (a notice's) leaves the paths for the next one.
void note_file_changed(const std::string& path) {
  std::vector<std::string>& changed = state.changed_files;
  if (std::find(changed.begin(), changed.end(), path) == changed.end()) changed.push_back(path);
  if (!extended_key_waits(keys::files_changed)) keyboard_push_key(keys::files_changed);
}

std::vector<std::string> take_changed_files() {
  std::vector<std::string> changed;
  changed.swap(state.changed_files);
  return changed;
}

bool follow_folders(const std::vector<std::string>& folders, std::string& why) {
  return host_follow_folders(folders, why);
}

void mouse_add_motion(int dx, int dy) {
  MouseState& m = state.mouse;
  m.motion_x = add_motion(m.motion_x, dx);
  m.motion_y = add_motion(m.motion_y, dy);
}

void mouse_add_press(int button) {
  if (button < 0 || button > 2) return;
  std::uint16_t& count = state.mouse.presses[button];
  if (count < 0xFFFF) ++count;
}

}  // namespace korvel

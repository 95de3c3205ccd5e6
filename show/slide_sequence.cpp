#include "show/slide_sequence.h"

#include <string>

#include "show/collect.h"
#include "slides/background.h"
#include "slides/slide_text.h"
#include "transitions/transition.h"
#include "viewer/viewer_loop.h"
#include "viewer/viewer_state.h"

namespace korvel {

namespace {

void apply_blink_mode(const SlideHeader& header) {
  viewer_state.blink_flag = header.bright_background != 0 ? 0 : 1;
  set_blink_mode(viewer_state.blink_flag);
}

// Loads background before text, so a slide without its text never shows.
bool load_slide(const std::string& background_path) {
  if (!load_background(background_path.c_str(), background_image)) return false;
  return load_slide_text(text_path_for(background_path).c_str()) != 0;
}

}  // namespace

int next_slide_index(int current, KeyCode result, int count) {
  if (result == key_previous_slide) --current;
  if (result == key_next_slide) ++current;
  if (current < 0) return count - 1;
  if (current >= count) return 0;
  return current;
}

void run_show(const ShowList& list) {
  int current = 0;
  while (stop_requested() == 0) {
    if (!load_slide(list.entries[current])) return;
    note_slide(current, list.count, list.entries[current].c_str());
    note_next_slide(list.entries[next_slide_index(current, key_next_slide, list.count)].c_str());
    apply_blink_mode(slide_text.header);
    play_transition(background_image.bytes);
    KeyCode result = run_viewer();
    current = next_slide_index(current, result, list.count);
    release_slide_text();
    if (result == key_escape) return;
  }
}

}  // namespace korvel

#include "show/slide_sequence.h"

#include <string>
#include <utility>

#include "render/page_view.h"
#include "show/collect.h"
#include "show/load_failure.h"
#include "slides/background.h"
#include "slides/load_reason.h"
#include "slides/slide_text.h"
#include "transitions/transition.h"
#include "viewer/failed_slide.h"
#include "viewer/viewer_loop.h"
#include "viewer/viewer_state.h"

namespace korvel {

namespace {

void apply_blink_mode(const SlideHeader& header) {
  viewer_state.blink_flag = header.bright_background != 0 ? 0 : 1;
  set_blink_mode(viewer_state.blink_flag);
}

// Loads background before text, so a slide without its text never shows.
// A failure is noted with its file and cause for the end of the run.
bool load_slide(const std::string& background_path) {
  const BackgroundLoad background = read_background(background_path.c_str(), background_image);
  if (background.result != BackgroundResult::ok) {
    note_load_failure(background_path, background_load_reason(background));
    return false;
  }
  const std::string text_path = text_path_for(background_path);
  SlideTextFile file;
  const TextLoad text = read_text_file(text_path.c_str(), file);
  if (text.result != TextResult::ok) {
    note_load_failure(text_path, text_load_reason(text));
    return false;
  }
  install_slide_text(std::move(file));
  return true;
}

}  // namespace

int next_slide_index(int current, KeyCode result, int count) {
  if (result == key_previous_slide) --current;
  if (result == key_next_slide) ++current;
  if (current < 0) return count - 1;
  if (current >= count) return 0;
  return current;
}

void run_show(const ShowList& list, int first, bool go_on) {
  forget_load_failure();
  note_slide_list(list.entries, list.count);
  int current = first >= 0 && first < list.count ? first : 0;
  while (stop_requested() == 0) {
    KeyCode result = keys::none;
    if (load_slide(list.entries[current])) {
      start_text_view(slide_text.header);
      note_slide(current, list.count, list.entries[current].c_str());
      note_next_slide(list.entries[next_slide_index(current, key_next_slide, list.count)].c_str());
      apply_blink_mode(slide_text.header);
      play_transition(background_image.cells.data());
      result = run_viewer();
      release_slide_text();
    } else if (go_on) {
      note_slide(current, list.count, list.entries[current].c_str());
      note_next_slide(list.entries[next_slide_index(current, key_next_slide, list.count)].c_str());
      const LoadFailure& failed = last_load_failure();
      result = stand_failed_slide(failed.path, failed.reason);
    } else {
      return;
    }
    if (result == key_escape) return;
    if (result == keys::go_to) {
      const int asked = take_requested_slide();
      if (asked >= 0 && asked < list.count) current = asked;
      continue;
    }
    current = next_slide_index(current, result, list.count);
  }
}

}  // namespace korvel

#include "show/slide_sequence.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "render/page_view.h"
#include "show/collect.h"
#include "show/load_failure.h"
#include "slides/background.h"
#include "slides/load_reason.h"
#include "slides/slide_text.h"
#include "text/paths.h"
#include "transitions/transition.h"
#include "viewer/failed_slide.h"
#include "viewer/standing_notice.h"
#include "viewer/viewer_loop.h"
#include "viewer/viewer_state.h"

namespace korvel {

namespace {

void apply_blink_mode(const SlideHeader& header) {
  viewer_state.blink_flag = header.bright_background != 0 ? 0 : 1;
  set_blink_mode(viewer_state.blink_flag);
}

// Background before text, so a slide without its text never shows. False
// with the file and the cause when either does not load.
bool read_slide(const std::string& background_path, BackgroundImage& background,
                SlideTextFile& text, LoadFailure& failed) {
  const BackgroundLoad read = read_background(background_path.c_str(), background);
  if (read.result != BackgroundResult::ok) {
    failed = {background_path, background_load_reason(read)};
    return false;
  }
  const std::string text_path = text_path_for(background_path);
  const TextLoad load = read_text_file(text_path.c_str(), text);
  if (load.result != TextResult::ok) {
    failed = {text_path, text_load_reason(load)};
    return false;
  }
  return true;
}

// A failure is noted with its file and cause for the end of the run.
bool load_slide(const std::string& background_path) {
  SlideTextFile file;
  LoadFailure failed;
  if (!read_slide(background_path, background_image, file, failed)) {
    note_load_failure(failed.path, failed.reason);
    return false;
  }
  install_slide_text(std::move(file));
  return true;
}

// A file's name without its folder and extension, in capitals: the slide
// it belongs to (NAME.DEB, NAME.DET and NAME.NOTES share it).
std::string slide_stem(const std::string& path) {
  std::string name = name_in_path(path);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// The folders the show follows under --watch: those of its slides and of
// its patterns, where new slides appear.
std::vector<std::string> followed_folders(const ShowList& list, const ShowPlay& play) {
  std::vector<std::string> folders;
  auto add = [&folders](const std::string& folder) {
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  };
  for (std::string pattern : play.patterns) {
    std::replace(pattern.begin(), pattern.end(), '\\', '/');
    add(folder_in_path(pattern));
  }
  for (int i = 0; i < list.count; ++i) add(folder_in_path(list.entries[i]));
  return folders;
}

// The patterns' matches again; the old list when they match nothing now.
void collect_again(const ShowPlay& play, ShowList& list, int& current) {
  ShowList fresh;
  for (const std::string& pattern : play.patterns) collect_pattern(pattern, fresh);
  if (fresh.count == 0) return;
  const std::string standing = list.entries[current];
  list = fresh;
  current = std::min(current, list.count - 1);
  for (int i = 0; i < list.count; ++i) {
    if (list.entries[i] == standing) current = i;
  }
  note_slide_list(list.entries, list.count);
}

bool touches_slide(const std::vector<std::string>& changed, const std::string& background_path) {
  const std::string stem = slide_stem(background_path);
  for (const std::string& path : changed) {
    if (slide_stem(path) == stem) return true;
  }
  return false;
}

// The slide drawn again from its files as they are now, on the spot and at
// the same page: no transition. A file that does not load leaves the slide
// as it last loaded, with a notice naming the file over its bottom row.
void reload_slide(const std::string& background_path) {
  BackgroundImage background;
  SlideTextFile file;
  LoadFailure failed;
  if (!read_slide(background_path, background, file, failed)) {
    viewer_state.standing_notice = standing_notice_row(failed.path, failed.reason);
    return;
  }
  viewer_state.standing_notice.clear();
  background_image = background;
  install_slide_text(std::move(file));
  start_text_view(slide_text.header);
  apply_blink_mode(slide_text.header);
  std::memcpy(screen_memory(), background_image.cells.data(), screen_bytes);
}

}  // namespace

// With three slides, F6 at 2 gives 3 and wraps to 0, and F5 at 0 gives -1 and wraps to 2. Any
// other key keeps the index, so run_show loads the same slide again.
int next_slide_index(int current, KeyCode result, int count) {
  if (result == key_previous_slide) --current;
  if (result == key_next_slide) ++current;
  if (current < 0) return count - 1;
  if (current >= count) return 0;
  return current;
}

void run_show(const ShowList& list, int first, bool go_on) {
  ShowPlay play;
  play.first = first;
  play.go_on = go_on;
  run_show(list, play);
}

void run_show(const ShowList& shown, const ShowPlay& play) {
  forget_load_failure();
  ShowList list = shown;
  note_slide_list(list.entries, list.count);
  const bool go_on = play.go_on || play.watch;
  bool list_changed = false;
  if (play.watch) {
    std::string why;
    follow_folders(followed_folders(list, play), why);
  }
  int current = play.first >= 0 && play.first < list.count ? play.first : 0;
  while (stop_requested() == 0) {
    const std::string& path = list.entries[current];
    KeyCode result = keys::none;
    viewer_state.standing_notice.clear();
    if (load_slide(path)) {
      start_text_view(slide_text.header);
      note_slide(current, list.count, path.c_str());
      note_next_slide(list.entries[next_slide_index(current, key_next_slide, list.count)].c_str());
      apply_blink_mode(slide_text.header);
      play_transition(background_image.cells.data());
      result = run_viewer();
      while (result == keys::files_changed) {
        const std::vector<std::string> changed = take_changed_files();
        if (!changed.empty()) list_changed = true;
        if (touches_slide(changed, path)) {
          reload_slide(path);
          // The console hears the slide again, and reads its notes anew.
          note_slide(current, list.count, path.c_str());
        }
        result = run_viewer();
      }
      release_slide_text();
    } else if (go_on) {
      note_slide(current, list.count, path.c_str());
      note_next_slide(list.entries[next_slide_index(current, key_next_slide, list.count)].c_str());
      const LoadFailure& failed = last_load_failure();
      result = stand_failed_slide(failed.path, failed.reason);
    } else {
      return;
    }
    if (result == key_escape) return;
    if (result == keys::files_changed) {
      // The slide that did not load is tried again as it is now.
      if (!take_changed_files().empty()) list_changed = true;
      continue;
    }
    // Slides added or removed take their places as the show moves on.
    if (list_changed) {
      list_changed = false;
      collect_again(play, list, current);
    }
    if (result == keys::go_to) {
      const int asked = take_requested_slide();
      if (asked >= 0 && asked < list.count) current = asked;
      continue;
    }
    current = next_slide_index(current, result, list.count);
  }
}

}  // namespace korvel

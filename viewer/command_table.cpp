/*
 * Carries out one key for the show. The key in run goes first to the go_to check, then to the
 * --hold rules, then to a table that pairs key codes with actions. Actions answer through run: a
 * key code in result asks to leave the slide, while paging only changes top_line. The delay and
 * the --hold setting are kept in the shared viewer_state instead.
 */
#include "viewer/command_table.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "render/page_view.h"
#include "slides/slide_text.h"
#include "viewer/blank_screen.h"
#include "viewer/blink_command.h"
#include "viewer/help_panel.h"
#include "viewer/notice.h"
#include "viewer/print_listing.h"
#include "viewer/shell_command.h"
#include "viewer/viewer_state.h"

namespace korvel {

namespace {

void change_delay(int by) {
  // The sum is made in int and capped before it is narrowed to 16 bits.
  const int delay = viewer_state.advance_delay + by;
  viewer_state.advance_delay = static_cast<std::int16_t>(std::min<int>(delay, max_advance_delay));
}

void move_top(ViewerRun& run, int by) {
  run.top_line = static_cast<std::int16_t>(run.top_line + by);
}

// Gives a key an entry, since one missing from the table brings up the notice.
void do_nothing(ViewerRun&) {}
void end_show(ViewerRun& run) { run.result = keys::escape; }
void previous_slide(ViewerRun& run) { run.result = keys::f5; }
void next_slide(ViewerRun& run) { run.result = keys::f6; }
void reset_speed(ViewerRun&) { viewer_state.advance_delay = slide_text.advance_delay; }
void faster(ViewerRun&) { change_delay(-2); }
void slower(ViewerRun&) { change_delay(+2); }
void help(ViewerRun&) { show_help_panel(); }
void print(ViewerRun&) { print_listing(); }
void blink(ViewerRun&) { toggle_blink(); }
void line_back(ViewerRun& run) { move_top(run, -1); }
void line_ahead(ViewerRun& run) { move_top(run, +1); }
void page_back(ViewerRun& run) { move_top(run, -slide_text.header.page_lines); }
void page_ahead(ViewerRun& run) { move_top(run, slide_text.header.page_lines); }
void first_page(ViewerRun& run) { run.top_line = 0; }
void last_page(ViewerRun& run) { run.top_line = run.max_top; }

// Both put the background back over the window, so the page goes on top now.
void shell(ViewerRun& run) {
  run_shell();
  show_page(run.top_line);
}

void blank(ViewerRun& run) {
  blank_screen();
  show_page(run.top_line);
}

// The pause lets a held F9 settle before the next poll.
void pause(ViewerRun& run) {
  delay_ms(300);
  // Swaps 0 and 1, so auto_advance must hold one of the two.
  run.auto_advance = 1 - run.auto_advance;
}

// Under --hold, what a presentation remote sends steps through the talk.
bool perform_held_command(ViewerRun& run) {
  if (!viewer_state.hold) return false;
  if (run.key == keys::page_down && run.top_line >= run.max_top) {
    run.result = keys::f6;
  } else if (run.key == keys::page_up && run.top_line <= 0) {
    run.result = keys::f5;
  } else if (held_blank_key(run.key)) {
    blank(run);
  } else {
    return false;
  }
  return true;
}

struct Command {
  KeyCode code;
  void (*action)(ViewerRun&);
};

// F3 has nothing to do here: the loop toggles the lock before dispatching.
constexpr Command commands[] = {
    {keys::none, do_nothing},
    {keys::escape, end_show},
    {keys::star, reset_speed},
    {keys::plus, faster},
    {keys::minus, slower},
    {keys::eight, reset_speed},
    {keys::equals, faster},
    {keys::underscore, slower},
    {keys::f1, help},
    {keys::f2, shell},
    {keys::f3, do_nothing},
    {keys::f5, previous_slide},
    {keys::f6, next_slide},
    {keys::f7, blank},
    {keys::f8, print},
    {keys::f9, pause},
    {keys::f10, blink},
    {keys::home, first_page},
    {keys::up, line_back},
    {keys::page_up, page_back},
    {keys::left, line_back},
    {keys::right, line_ahead},
    {keys::end, last_page},
    {keys::down, line_ahead},
    {keys::page_down, page_ahead},
};

const Command* find_command(KeyCode code) {
  for (const Command& command : commands) {
    if (command.code == code) return &command;
  }
  return nullptr;
}

}  // namespace

void perform_command(ViewerRun& run) {
  // The console asked for a slide: the sequence takes it from the machine.
  if (run.key == keys::go_to) {
    run.result = keys::go_to;
    return;
  }
  // Comes before the table, which would otherwise take page up and page down as paging at the
  // edges too.
  if (perform_held_command(run)) return;
  const Command* command = find_command(run.key);
  if (command == nullptr) {
    show_notice();
    return;
  }
  command->action(run);
}

// Looks in the table alone, so go_to and the b and . of --hold are not found.
bool has_command(KeyCode code) { return find_command(code) != nullptr; }

}  // namespace korvel

// The PC that the show believes it runs on: text screen memory, console,
// keyboard, mouse driver, clocks, printer and command interpreter.
//
// Everything above platform/ talks to the machine only through this header
// (and writes screen cells through screen_memory()). The operations behave as
// the DOS machine does; the host below (terminal/ or virtual/) decides how
// that is shown and where input and time come from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.h"

namespace korvel {

using KeyCode = std::uint16_t;
using TickCount = std::uint32_t;

// Timer ticks in one day; the tick clock returns to 0 at midnight.
inline constexpr TickCount ticks_per_day = 1573040;

// ---- Text screen and console -------------------------------------------

// The 4000 bytes of screen memory: cell (c, r), both from 1, holds its
// character byte at 2 * ((r - 1) * 80 + (c - 1)) and its attribute after it.
// Writes show the next time the program waits.
std::uint8_t* screen_memory();

void set_text_mode();
void hide_cursor();
void show_cursor();
void move_cursor(int column, int row);
void set_console_attr(std::uint8_t attribute);
void set_console_foreground(std::uint8_t colour);
void set_console_background(std::uint8_t colour);
void clear_screen();
// Writes at the cursor in the console attribute; CR, LF, BEL and backspace
// act as on the PC console, and the screen scrolls up below row 25.
void console_print(const char* text);
void console_write(const char* bytes, std::size_t count);
void set_console_wrap(int on);
// Copy the cells of columns l..r, rows t..b (inclusive, from 1) to or from a
// buffer, row by row; nothing is copied unless 1 <= l <= r <= 80 and
// 1 <= t <= b <= 25.
void save_rect(int l, int t, int r, int b, std::uint8_t* buffer);
void put_rect(int l, int t, int r, int b, const std::uint8_t* buffer);
// 1: attribute bit 7 blinks; 0: it selects a bright background.
void set_blink_mode(int flag);

// The program's standard output as the DOS program sees it. Before the show
// it is the process's standard output; during the show it is the console.
void standard_output(const char* text);

// ---- Input devices and clocks ------------------------------------------

// Non-zero when a keyboard byte waits. Never blocks for long: when nothing is
// pending it may wait until input arrives or the next tick falls due.
int key_waiting();
// The next keyboard byte; a key without a character gives 0, then its scan
// code. Waits when nothing is pending.
std::uint8_t read_key();
// The caller's word that nothing it does depends on the time before the tick
// clock reads `tick`, unless input arrives: the next key_waiting() may then
// wait that long instead of only to the next tick. It holds for that one call
// and never past midnight. idle_until_input(): nothing is due at all.
void idle_until_tick(TickCount tick);
void idle_until_input();
// Microseconds key_waiting() may wait at the given time of day when nothing
// is due before the tick clock reads `tick`; idle_for_input: before midnight.
// A tick already reached, or further ahead than any wait of the show (a
// reading taken before midnight), allows only the wait to the next tick.
inline constexpr std::int64_t idle_for_input = -2;
inline constexpr std::int64_t max_idle_ticks = 65538;
std::int64_t idle_wait_us(std::int64_t time_of_day_us, std::int64_t tick);
TickCount read_ticks();
void delay_ms(std::uint16_t milliseconds);
// The caller's word that the screen will hold the image `milliseconds` from
// now (a screen effect's end), as delays pace it: a host on a slow line
// times the frames it sends by it. It holds until then or the next call.
void screen_due(const std::uint8_t* image, std::uint32_t milliseconds);

std::uint16_t mouse_reset();  // 0xFFFF with a mouse, 0 without
void mouse_hide_pointer();
void mouse_set_position(int x, int y);
void mouse_set_ratio(int horizontal, int vertical);
struct MouseMotion {
  std::int16_t horizontal;
  std::int16_t vertical;  // positive: downwards
};
MouseMotion mouse_read_motion();                 // resets the counters
std::uint16_t mouse_button_presses(int button);  // 0 left, 1 right, 2 middle

// Seconds since local midnight, for the random seed.
std::uint32_t time_of_day_seconds();

// ---- Printer and command interpreter -----------------------------------

// One byte to the printer, handed on at once; failures are not reported.
void printer_write(std::uint8_t byte);
// The end of one listing: a printer command has its input closed and is
// waited for (a few seconds at most), so lp queues the job now; the next byte
// starts the command again. Files and devices stay open.
void printer_end_job();

// Runs the command interpreter (COMSPEC, else SHELL) with an empty command
// line on the user's terminal and waits for it. 1 when it ran, 0 when it
// could not be started.
int run_command_interpreter();

// ---- Files --------------------------------------------------------------

// Only a regular file is ever read: a FIFO or a device could stall the show.
enum class FileStatus { ok, missing, not_regular, denied, unreadable, too_large };

// What went wrong, as a few words for a message ("no such file", ...).
const char* file_status_text(FileStatus status);

// The first bytes of the regular file at path, at most `limit` of them, and no
// further than the first block that holds `stop_byte` (-1: none), into `out`.
// A file longer than `limit` is read up to `limit` and reported as ok unless
// `refuse_longer` is set (then too_large, and `out` holds those bytes).
FileStatus read_file(const char* path, std::size_t limit, int stop_byte,
                     std::vector<std::uint8_t>& out, bool refuse_longer = false);

// True when path names a regular file.
bool is_regular_file(const char* path);

// Writes `bytes` as the whole of the regular file at path, never in place: a
// new file beside it in the same folder, then a rename over the old one, so
// that a failed write (a full disk) leaves the old file as it was and no part
// of the new one. A symbolic link is refused rather than followed, and so is
// anything but a regular file, and any of the files `inputs` names (the same
// file under another name included): an output never replaces its own input.
// A file replaced keeps its permissions; a new one gets 0666 less the umask.
// False with the reason, a few words ("No space left on device").
bool replace_file(const std::string& path, std::string_view bytes,
                  const std::vector<std::string>& inputs, std::string& why);

// The names of the regular files in `directory` (a path ending in `/`, or
// empty for the current directory) that match `pattern`, in byte order.
// Only `*` and `?` are wildcards, and letters match in any case; an
// unreadable directory has no files.
std::vector<std::string> find_files(const std::string& directory, const std::string& pattern);

// ---- Files that change while the show runs -----------------------------

// Follows the files of these folders (each ending in `/`, or empty for the
// current one): from then on a file written and closed, made, renamed or
// removed in one of them arrives as the key keys::files_changed (at most one
// waits at a time). Following again replaces the folders. False with the
// reason when the host cannot follow them.
bool follow_folders(const std::vector<std::string>& folders, std::string& why);
// The paths (the folder as given, then the name) that changed since the
// last call, each once, in the order they first changed.
std::vector<std::string> take_changed_files();
// True while changed paths wait to be taken (their key may have been taken
// by a wait that drops keys).
bool file_changes_waiting();

// ---- What the show is showing ------------------------------------------

// The slide sequence names each slide as it starts it (index from 0 of
// count, its background file) and the page view each page it draws (its
// first line, the window's lines, the text's lines). Nothing of the show
// depends on them; a host may record them or show them elsewhere.
void note_slide(int index, int count, const char* background_path);
void note_page(int top_line, int page_lines, int line_count);
// The background file of the slide that F6 would start next.
void note_next_slide(const char* background_path);
// Every slide's background file, in the show's order, as the show starts.
void note_slide_list(const std::string* background_paths, int count);

// The slide (from 0) a second source (the presenter console) last asked
// the show to go to, arriving as the key keys::go_to; -1 when none. Taking
// it forgets it.
int take_requested_slide();
// True while a requested slide waits to be taken.
bool slide_request_waiting();

// ---- The host's side of starting and ending ----------------------------

// After the screen has been restored at the end: from here on the console
// writes to the user's own screen (the exit banner stays visible there).
void release_screen();

// Non-zero when something outside the show asked it to end (a signal, or the
// end of a headless run). The low eight bits are the exit status the program
// should end with; a stop asking for status 0 reads as stop_status_zero.
int stop_requested();
inline constexpr int stop_status_zero = 0x100;
inline constexpr int stop_exit_status(int stop) { return stop & 0xFF; }

// After the input the typed word comes from (file descriptor fd) has ended:
// non-zero, as stop_requested(), when it ended because its terminal hung up.
// A hang-up shows first as the end of the input; its signal may come later,
// or never (only the session's leader gets one from the kernel).
int input_hang_up_status(int fd);

}  // namespace korvel

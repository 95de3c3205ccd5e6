/*
 * Keeps the console's picture of the show and draws it as rows of text. apply_show_message folds
 * each parsed message into a ConsoleShow, and console_screen turns that state, with the time
 * passed in, into UTF-8 rows that fit the terminal. Neither reads a clock or writes to the
 * terminal, so the same state and times give the same screen. Text is held as char32_t until the
 * last step, where it is cut to the width. slide_title stands apart: it reads files to find a
 * slide's title.
 */
#include "console/console_view.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "art/sauce.h"
#include "console/notes.h"
#include "screen/cp437.h"
#include "text/paths.h"

namespace korvel {

namespace {

// A file name as the console shows it: its bytes made safe, on one line.
std::u32string shown_name(const std::string& path) {
  std::u32string name = safe_text(name_in_path(path));
  for (char32_t& c : name) {
    if (c == '\n') c = 0xFFFD;
  }
  return name;
}

// Code page 437 bytes as UTF-8; control bytes become '?'.
std::string cp437_text(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    text += byte < 0x20 || byte == 0x7F ? "?" : cp437_utf8(byte);
  }
  return text;
}

// Widens char by char without decoding, so it suits plain ASCII only; file names go through
// shown_name instead.
std::u32string from_ascii(const std::string& text) {
  return std::u32string(text.begin(), text.end());
}

std::string page_text(const ConsoleShow& show) {
  if (!show.has_page) return "Page -";
  const int last = std::min(show.top_line + show.page_lines, show.line_count);
  return "Page " + std::to_string(page_number(show.top_line, show.page_lines)) + " of " +
         std::to_string(page_total(show.line_count, show.page_lines)) + ", lines " +
         std::to_string(show.top_line + 1) + "-" + std::to_string(last) + " of " +
         std::to_string(show.line_count);
}

std::string times_text(const ConsoleShow& show, std::int64_t now_us, int seconds_of_day) {
  std::string times = "Elapsed " + elapsed_text(now_us - show.started_us) + "   Clock " +
                      clock_text(seconds_of_day);
  if (show.duration_us <= 0) return times;
  // Goes below zero once the talk runs over: 1830 seconds into a talk of 1800 leaves -30, shown as
  // "Over 0:00:30".
  const std::int64_t left = show.duration_us - (now_us - show.started_us);
  return times + (left < 0 ? "   Over " + elapsed_text(-left) : "   Left " + elapsed_text(left));
}

std::vector<std::u32string> heading(const ConsoleShow& show, std::int64_t now_us,
                                    int seconds_of_day) {
  std::string times = times_text(show, now_us, seconds_of_day);
  if (!show.typed.empty()) times += "   Go to slide " + show.typed + "_";
  // No slide has come yet, as slides count from 1. The times are row 1 here and row 3 below, which
  // times_row repeats; a row added above them must be counted there too.
  if (show.index == 0) {
    return {from_ascii("KORVEL presenter console: waiting for the first slide"), from_ascii(times)};
  }
  return {from_ascii("Slide " + std::to_string(show.index) + " of " + std::to_string(show.count) +
                     "  ") +
              shown_name(show.path),
          from_ascii("Next  ") + shown_name(show.next_path), from_ascii(page_text(show)),
          from_ascii(times)};
}

constexpr char keys_line[] =
    "F5/F6 slide  PgUp/PgDn/Home/End page  F9 pause  N Enter go to  g list  q quit console";
constexpr char pick_keys_line[] = "Up/Down choose  Enter go to the slide  Esc or g close the list";

// The list of slides in place of the notes: "> 3  04COLOUR.DEB  Colours",
// scrolled so that the chosen one shows.
std::vector<std::u32string> slide_list(const ConsoleShow& show, int room) {
  std::vector<std::u32string> rows;
  const int count = static_cast<int>(show.entries.size());
  // Puts the chosen slide mid-way, then holds the window inside the list. Of 30 slides in 10 rows,
  // choosing 15 starts at 10, choosing 29 starts at 21 and choosing 2 starts at 1. The inner max
  // keeps clamp's upper bound from falling below 1 when the list is shorter than the room.
  const int first = std::clamp(show.picked - room / 2, 1, std::max(count - room + 1, 1));
  for (int n = first; n <= count && static_cast<int>(rows.size()) < room; ++n) {
    const std::size_t at = static_cast<std::size_t>(n - 1);
    std::u32string row = from_ascii((n == show.picked ? "> " : "  ") + std::to_string(n) + "  ");
    row += shown_name(show.entries[at]);
    // Titles may be fewer than the entries, so the place is checked before it is read.
    if (at < show.titles.size() && !show.titles[at].empty())
      row += U"  " + shown_name(show.titles[at]);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

void apply_show_message(ConsoleShow& show, const ShowMessage& message, std::int64_t now_us) {
  switch (message.kind) {
    case ShowMessageKind::hello:
      show.joined = true;
      // Sets the show's start on the console's own clock, so the two ends need not share one. An
      // elapsed time of 5000 ms heard at 20,000,000 gives 15,000,000. At the protocol's largest
      // value, 2^50 ms, the product still fits in 64 bits.
      show.started_us = now_us - message.elapsed_ms * 1000;
      break;
    case ShowMessageKind::slide:
      show.index = message.index;
      show.count = message.count;
      show.path = message.path;
      // Notes belong to one slide; left in place, the old ones would stand under the new slide's
      // name.
      show.notes.clear();
      show.has_page = false;  // until the new slide's page comes
      break;
    case ShowMessageKind::next:
      show.next_path = message.path;
      break;
    case ShowMessageKind::page:
      show.has_page = true;
      show.top_line = message.top_line;
      show.page_lines = message.page_lines;
      show.line_count = message.line_count;
      break;
    case ShowMessageKind::entry:
      if (message.index == 1) show.entries.clear();  // the list comes whole, from its first
      // The index is at least 1 and at most protocol_max_slides when the message comes from
      // parse_show_message, which bounds both this growth and the place written below.
      if (show.entries.size() < static_cast<std::size_t>(message.index))
        show.entries.resize(static_cast<std::size_t>(message.index));
      show.entries[static_cast<std::size_t>(message.index - 1)] = message.path;
      break;
    case ShowMessageKind::end:
      show.ended = true;
      break;
    default:
      break;
  }
}

TimeLeft time_left(const ConsoleShow& show, std::int64_t now_us) {
  if (show.duration_us <= 0) return TimeLeft::none;
  const std::int64_t left = show.duration_us - (now_us - show.started_us);
  if (left < 0) return TimeLeft::over;
  // Exactly two minutes left already counts as the last minutes, and exactly none left still does;
  // over begins below zero.
  return left <= 120'000'000 ? TimeLeft::last_minutes : TimeLeft::plenty;
}

int times_row(const ConsoleShow& show) { return show.index == 0 ? 1 : 3; }

std::string slide_title(const std::string& background_path) {
  std::vector<std::uint8_t> bytes;
  constexpr std::size_t background_limit = 1 << 20;
  if (read_file(background_path.c_str(), background_limit, -1, bytes) == FileStatus::ok) {
    const art::Sauce sauce =
        art::split_sauce(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
            .sauce;
    // A title in the background's own SAUCE record wins; without one, the second line of the text
    // file is tried.
    if (sauce.present && !sauce.title.empty()) return cp437_text(sauce.title);
  }
  // The text beside it: NAME.DET in the case of the background's extension.
  std::string text_path = background_path;
  const std::size_t dot = text_path.rfind('.');
  // The dot must be followed by exactly three characters, so dot + 3 below is the last one.
  // 04COLOUR.DEB becomes 04COLOUR.DET, and 04colour.deb becomes 04colour.det.
  if (dot == std::string::npos || text_path.size() - dot != 4) return "";
  text_path[dot + 3] = text_path[dot + 2] == 'E' ? 'T' : 't';
  if (read_file(text_path.c_str(), 4096, -1, bytes) != FileStatus::ok) return "";
  const std::string text(bytes.begin(), bytes.end());
  const std::size_t start = text.find('\n');
  if (start == std::string::npos) return "";
  const std::size_t end = text.find_first_of("\r\n", start + 1);
  // The title is the second line, ended by CR or LF or by the end of the text. In "A\nTitle\r\n"
  // start is 1 and end is 7, so five bytes are taken from place 2.
  const std::string line = text.substr(start + 1, end == std::string::npos ? end : end - start - 1);
  std::string plain;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Drops an escape sequence up to its first letter, which the loop's own step then passes:
    // ESC[1;33mHi leaves "Hi". A sequence with no letter takes the rest of the line with it.
    if (line[i] == '\x1b') {
      while (i < line.size() && !std::isalpha(static_cast<unsigned char>(line[i]))) ++i;
      continue;
    }
    plain += line[i];
  }
  const std::size_t from = plain.find_first_not_of(' ');
  const std::size_t to = plain.find_last_not_of(' ');
  return from == std::string::npos ? "" : cp437_text(plain.substr(from, to - from + 1));
}

// The last page is the one whose top line leaves a full page below it: 50 lines at 20 a page put
// that top at 30. Text that fits on one page, or a page size below 1, counts as one page.
int page_total(int line_count, int page_lines) {
  return page_lines < 1 || line_count <= page_lines
             ? 1
             : page_number(line_count - page_lines, page_lines);
}

std::string elapsed_text(std::int64_t microseconds) {
  // Parts of a second are dropped and a negative time shows as zero. 3,725,000,000 microseconds
  // are 3725 seconds, shown as 1:02:05; the hours have no upper limit.
  const std::int64_t seconds = microseconds < 0 ? 0 : microseconds / 1'000'000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

std::string clock_text(int seconds_of_day) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds_of_day / 3600 % 24,
                seconds_of_day / 60 % 60, seconds_of_day % 60);
  return text;
}

std::vector<std::string> console_screen(const ConsoleShow& show, int width, int height,
                                        std::int64_t now_us, int seconds_of_day) {
  std::vector<std::u32string> rows = heading(show, now_us, seconds_of_day);
  const std::u32string ruler(static_cast<std::size_t>(std::max(width, 0)), U'─');
  rows.push_back(ruler);
  // The keys' ruler and line go first when the notes would get no row.
  const int below_footer = height - static_cast<int>(rows.size());
  // On 24 rows with a slide shown, four heading rows and a ruler leave 19; the footer takes 2 and
  // the notes get 17. At a height of 7 only 2 are left, so the footer gives way and the notes have
  // both.
  const bool footer = below_footer - 2 >= 1;
  const int room = footer ? below_footer - 2 : below_footer;
  std::vector<std::u32string> notes = wrap_text(show.notes, width);
  if (show.index > 0 && notes.empty()) notes.push_back(U"(no notes for this slide)");
  // slide_list never returns more than `room` rows, so the cut below, with its words about notes,
  // does not touch the list.
  if (show.picking) notes = slide_list(show, room);
  // Notes that do not fit say so on their last row rather than end unseen.
  if (room > 0 && static_cast<int>(notes.size()) > room) {
    notes.resize(static_cast<std::size_t>(room));
    notes.back() = U"… (more notes than fit)";
  }
  // Empty rows fill what the notes leave, which keeps the footer at the bottom of the screen.
  for (int k = 0; k < room; ++k) {
    rows.push_back(k < static_cast<int>(notes.size()) ? notes[static_cast<std::size_t>(k)] : U"");
  }
  if (footer) {
    rows.push_back(ruler);
    rows.push_back(from_ascii(show.picking ? pick_keys_line : keys_line));
  }
  std::vector<std::string> screen;
  // On a very low terminal the heading alone can be taller than the screen, so the rows are held
  // to the height here as well.
  for (int k = 0; k < height && k < static_cast<int>(rows.size()); ++k) {
    screen.push_back(to_utf8(cut_to_width(rows[static_cast<std::size_t>(k)], width)));
  }
  return screen;
}

}  // namespace korvel

#include "console/console_view.h"

#include <cstdio>

#include "console/notes.h"

namespace korvel {

namespace {

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file name as the console shows it: its bytes made safe, on one line.
std::u32string shown_name(const std::string& path) {
  std::u32string name = safe_text(name_of(path));
  for (char32_t& c : name) {
    if (c == '\n') c = 0xFFFD;
  }
  return name;
}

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

std::vector<std::u32string> heading(const ConsoleShow& show, std::int64_t now_us,
                                    int seconds_of_day) {
  const std::string times = "Elapsed " + elapsed_text(now_us - show.started_us) + "   Clock " +
                            clock_text(seconds_of_day);
  if (show.index == 0) {
    return {from_ascii("KORVEL presenter console: waiting for the first slide"), from_ascii(times)};
  }
  return {from_ascii("Slide " + std::to_string(show.index) + " of " + std::to_string(show.count) +
                     "  ") +
              shown_name(show.path),
          from_ascii("Next  ") + shown_name(show.next_path), from_ascii(page_text(show)),
          from_ascii(times)};
}

constexpr char keys_line[] = "F5/F6 slide  PgUp/PgDn/Home/End page  F9 pause  q quit console";

}  // namespace

void apply_show_message(ConsoleShow& show, const ShowMessage& message, std::int64_t now_us) {
  switch (message.kind) {
    case ShowMessageKind::hello:
      show.joined = true;
      show.started_us = now_us - message.elapsed_ms * 1000;
      break;
    case ShowMessageKind::slide:
      show.index = message.index;
      show.count = message.count;
      show.path = message.path;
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
    case ShowMessageKind::end:
      show.ended = true;
      break;
    default:
      break;
  }
}

int page_total(int line_count, int page_lines) {
  return page_lines < 1 || line_count <= page_lines
             ? 1
             : page_number(line_count - page_lines, page_lines);
}

std::string elapsed_text(std::int64_t microseconds) {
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
  const bool footer = below_footer - 2 >= 1;
  const int room = footer ? below_footer - 2 : below_footer;
  std::vector<std::u32string> notes = wrap_text(show.notes, width);
  if (show.index > 0 && notes.empty()) notes.push_back(U"(no notes for this slide)");
  // Notes that do not fit say so on their last row rather than end unseen.
  if (room > 0 && static_cast<int>(notes.size()) > room) {
    notes.resize(static_cast<std::size_t>(room));
    notes.back() = U"… (more notes than fit)";
  }
  for (int k = 0; k < room; ++k) {
    rows.push_back(k < static_cast<int>(notes.size()) ? notes[static_cast<std::size_t>(k)] : U"");
  }
  if (footer) {
    rows.push_back(ruler);
    rows.push_back(from_ascii(keys_line));
  }
  std::vector<std::string> screen;
  for (int k = 0; k < height && k < static_cast<int>(rows.size()); ++k) {
    screen.push_back(to_utf8(cut_to_width(rows[static_cast<std::size_t>(k)], width)));
  }
  return screen;
}

}  // namespace korvel

#include "bench/slow_link.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {
namespace {

// The terminal's answers, moved to the link to be typed back.
void keep_answers(SlowLink& l) {
  const std::string& said = l.terminal.answers;
  l.answers += said;
  // Every answer the program can ask for ends with a final byte of a CSI
  // sequence; counting them counts the answers.
  l.answered += static_cast<std::size_t>(
      std::count_if(said.begin(), said.end(), [](char c) { return c == 'c' || c == 'R'; }));
  l.terminal.answers.clear();
}

int link_rows(const SlowLink& l) { return l.terminal.rows; }

int link_columns(const SlowLink& l) { return l.terminal.columns; }

std::vector<char32_t> link_glyphs(const SlowLink& l) {
  std::vector<char32_t> glyphs;
  for (int row = 0; row < link_rows(l); ++row) {
    for (int column = 0; column < link_columns(l); ++column) {
      glyphs.push_back(link_glyph(l, column, row));
    }
  }
  return glyphs;
}

// Feeds libvterm in pieces that end just after each bracket, the matcher
// keeping the start of a bracket that the read cut off, and counts the glyph
// cells that pieces fed outside an update change. An end outside an update
// is ignored, as terminals do.
// How many bytes at the end of text begin a UTF-8 character that the next
// read finishes.
std::size_t unfinished_utf8(std::string_view text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto b = static_cast<unsigned char>(text[text.size() - back]);
    if (b < 0x80) return 0;
    if (b >= 0xC0) {
      const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      return length > back ? back : 0;
    }
  }
  return 0;
}

void replay(SlowLink& l, const char* bytes, std::size_t count) {
  static const std::string begin = "\x1b[?2026h", end = "\x1b[?2026l";
  static const std::string common = begin.substr(0, begin.size() - 1);
  // libvterm is handed whole characters only: one cut between two reads
  // can leave a replacement glyph on its screen.
  const std::string joined = l.replay_utf8 + std::string(bytes, count);
  const std::size_t held = unfinished_utf8(joined);
  l.replay_utf8 = joined.substr(joined.size() - held);
  std::string_view in(joined.data(), joined.size() - held);
  while (!in.empty()) {
    const std::string window = l.replay_kept + std::string(in);
    const std::size_t kept = l.replay_kept.size();
    std::size_t cut = std::string::npos;
    bool opens = false;
    for (const std::string* bracket : {&begin, &end}) {
      const std::size_t at = window.find(*bracket);
      if (at != std::string::npos && (cut == std::string::npos || at + bracket->size() < cut)) {
        cut = at + bracket->size();
        opens = bracket == &begin;
      }
    }
    const std::size_t piece = cut == std::string::npos ? in.size() : cut - kept;
    const bool outside = l.replay_depth == 0;
    const std::vector<char32_t> before = outside ? link_glyphs(l) : std::vector<char32_t>{};
    test::feed_vterm(l.terminal, in.substr(0, piece));
    if (outside) {
      const std::vector<char32_t> after = link_glyphs(l);
      for (std::size_t i = 0; i < after.size(); ++i) l.replay_loose += after[i] != before[i];
    }
    l.replay_kept.clear();
    if (cut != std::string::npos) {
      l.replay_depth = opens ? 1 : 0;
    } else {
      // The longest end of what came that could begin a bracket waits for the next read.
      for (std::size_t n = std::min(common.size(), window.size()); n > 0; --n) {
        if (window.compare(window.size() - n, n, common, 0, n) == 0) {
          l.replay_kept = window.substr(window.size() - n);
          break;
        }
      }
    }
    in.remove_prefix(piece);
  }
}

double tick_bytes(const SlowLink& l) {
  // At 12500 B/s this is 125 bytes; at 50 B/s it would be 0.5, and without the floor of 1 the
  // budget could never reach a whole byte.
  return std::max(1.0, static_cast<double>(l.bytes_per_second) * line_tick_us / 1e6);
}

}  // namespace

void open_slow_link(SlowLink& l, std::int64_t bytes_per_second, int columns, int rows) {
  close_slow_link(l);
  l = SlowLink{};
  l.bytes_per_second = bytes_per_second;
  test::open_vterm(l.terminal, rows, columns);
}

void close_slow_link(SlowLink& l) { test::close_vterm(l.terminal); }

std::size_t line_allowance(SlowLink& l, std::int64_t now_us, std::int64_t* ready_us) {
  *ready_us = now_us;
  if (l.bytes_per_second <= 0) return 65536;
  const double full = tick_bytes(l);
  if (l.refilled_us < 0) l.budget = full;
  if (l.refilled_us >= 0) {
    const double gained =
        static_cast<double>(l.bytes_per_second) * static_cast<double>(now_us - l.refilled_us) / 1e6;
    l.budget = std::min(full, l.budget + gained);
  }
  l.refilled_us = now_us;
  // With 0.5 of a byte left at 12500 B/s, the missing half takes 40 us; the extra 1 makes up for
  // the cast rounding down.
  if (l.budget >= 1.0) return static_cast<std::size_t>(l.budget);
  *ready_us =
      now_us +
      static_cast<std::int64_t>((1.0 - l.budget) * 1e6 / static_cast<double>(l.bytes_per_second)) +
      1;
  return 0;
}

void line_carried(SlowLink& l, const char* bytes, std::size_t count, std::int64_t at_us) {
  l.arrivals.push_back({at_us, l.received, count});
  l.carried.append(bytes, count);
  l.received += count;
  if (l.bytes_per_second > 0) l.budget -= static_cast<double>(count);
  if (l.terminal.vt != nullptr) replay(l, bytes, count);
  keep_answers(l);
  if (!l.answers_typed) l.answers.clear();
}

PtyLine pty_line_of(SlowLink& l) {
  PtyLine line;
  line.state = &l;
  line.allowance = [](void* state, std::int64_t now_us, std::int64_t* ready_us) {
    return line_allowance(*static_cast<SlowLink*>(state), now_us, ready_us);
  };
  line.carried = [](void* state, const char* bytes, std::size_t count, std::int64_t at_us) {
    SlowLink& link = *static_cast<SlowLink*>(state);
    line_carried(link, bytes, count, at_us);
    std::string answers;
    answers.swap(link.answers);
    return answers;
  };
  return line;
}

char32_t link_glyph(const SlowLink& l, int column, int row) {
  return test::vterm_cell(l.terminal, row, column).glyph;
}

bool link_screen_has(const SlowLink& l, const std::string& text) {
  for (int row = 0; row < link_rows(l); ++row) {
    std::string line;
    for (int column = 0; column < link_columns(l); ++column) {
      const char32_t g = link_glyph(l, column, row);
      line.push_back(g >= 0x20 && g < 0x7F ? static_cast<char>(g) : '?');
    }
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

bool write_arrival_log(const SlowLink& l, const std::string& path, std::int64_t first_us) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  std::fprintf(f, "# us_since_start offset count (rate %lld B/s)\n",
               static_cast<long long>(l.bytes_per_second));
  for (const Arrival& a : l.arrivals) {
    std::fprintf(f, "%lld %zu %zu\n", static_cast<long long>(a.at_us - first_us), a.offset,
                 a.count);
  }
  if (std::fclose(f) != 0) return false;
  std::FILE* raw = std::fopen((path + ".bytes").c_str(), "wb");
  if (raw == nullptr) return false;
  std::fwrite(l.carried.data(), 1, l.carried.size(), raw);
  return std::fclose(raw) == 0;
}

}  // namespace korvel

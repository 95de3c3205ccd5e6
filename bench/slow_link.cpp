/*
 * Meters a program's output with a byte budget that refills over time, and plays the terminal at
 * the far end. A reader asks line_allowance how much it may take, then hands what it read to
 * line_carried, which logs it, spends the budget and feeds the emulator. The emulator's replies
 * come back through a callback that queues them in the link.
 */
#include "bench/slow_link.h"

#include <vterm.h>

#include <algorithm>
#include <cstdio>

namespace korvel {
namespace {

void keep_answer(const char* bytes, std::size_t count, void* user) {
  auto* l = static_cast<SlowLink*>(user);
  l->answers.append(bytes, count);
  // Every answer the program can ask for ends with a final byte of a CSI
  // sequence; counting them counts the answers.
  l->answered += static_cast<std::size_t>(
      std::count_if(bytes, bytes + count, [](char c) { return c == 'c' || c == 'R'; }));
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
  l.terminal = vterm_new(rows, columns);
  vterm_set_utf8(l.terminal, 1);
  vterm_screen_reset(vterm_obtain_screen(l.terminal), 1);
  // The terminal keeps the address of l, so the link must stay in place until it is closed.
  vterm_output_set_callback(l.terminal, keep_answer, &l);
}

void close_slow_link(SlowLink& l) {
  if (l.terminal != nullptr) vterm_free(l.terminal);
  l.terminal = nullptr;
}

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
  l.received += count;
  if (l.bytes_per_second > 0) l.budget -= static_cast<double>(count);
  if (l.terminal != nullptr) vterm_input_write(l.terminal, bytes, count);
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
  // Buffered text may be written out only here, so a failed close means a failed log.
  return std::fclose(f) == 0;
}

}  // namespace korvel

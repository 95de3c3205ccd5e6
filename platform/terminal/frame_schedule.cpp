#include "platform/terminal/frame_schedule.h"

#include <algorithm>

namespace korvel {

void line_asked(LineEstimate& line, std::int64_t now_us, std::size_t bytes) {
  if (line.asking == LineEstimate::most_asked) {
    // Too many on their way to time them all: the oldest are forgotten.
    std::copy(line.asked + 1, line.asked + line.asking, line.asked);
    --line.asking;
  }
  line.asked[line.asking++] = {now_us, bytes};
}

// The bytes before a request went over the line from when they were written
// (or, when it was still busy then, from when it had carried the ones
// before) until the answer, less the way back.
void line_answered(LineEstimate& line, std::int64_t now_us) {
  if (line.asking == 0) return;
  const LineRequest r = line.asked[0];
  std::copy(line.asked + 1, line.asked + line.asking, line.asked);
  --line.asking;
  const std::int64_t start = std::max(r.sent_us, line.emptied_us);
  line.emptied_us = now_us;
  const std::int64_t took = now_us - start;
  if (r.bytes < round_trip_bytes) {
    if (line.round_trip_us < 0 || took < line.round_trip_us)
      line.round_trip_us = std::max<std::int64_t>(took, 0);
    return;
  }
  if (r.bytes < rate_sample_bytes) return;
  const std::int64_t carried =
      std::max<std::int64_t>(took - std::max<std::int64_t>(line.round_trip_us, 0), 1);
  const double sample = static_cast<double>(r.bytes) / static_cast<double>(carried);
  // The newest samples count most: a line's speed can change.
  line.bytes_per_us = line.bytes_per_us > 0.0 ? 0.5 * line.bytes_per_us + 0.5 * sample : sample;
}

void line_forget_requests(LineEstimate& line) { line.asking = 0; }

std::size_t piece_bytes(const LineEstimate& line) {
  if (line.bytes_per_us <= 0.0) return 0;
  // A long way there and back makes the pieces longer, so that the line
  // is not left idle for most of it.
  const double bytes =
      line.bytes_per_us * static_cast<double>(std::max(piece_us, line.round_trip_us));
  return std::max(least_piece_bytes, static_cast<std::size_t>(bytes));
}

namespace {

enum class Scan { ground, escape, csi, charset };

}  // namespace

std::size_t piece_end(const std::string& bytes, std::size_t from, std::size_t limit) {
  Scan state = Scan::ground;
  std::size_t best = 0;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const bool boundary = state == Scan::ground && (b < 0x80 || b >= 0xC0);
    if (boundary && i > from) {
      if (i - from > limit) return best != 0 ? best : i;
      best = i;
    }
    switch (state) {
      case Scan::ground:
        if (b == 0x1B) state = Scan::escape;
        break;
      case Scan::escape:
        state = b == '[' ? Scan::csi : b == '(' || b == ')' ? Scan::charset : Scan::ground;
        break;
      case Scan::csi:
        if (b >= 0x40 && b <= 0x7E) state = Scan::ground;
        break;
      case Scan::charset:
        state = Scan::ground;
        break;
    }
  }
  return bytes.size() - from > limit && best != 0 ? best : bytes.size();
}

bool frame_goes(const FrameChoice& c) {
  if (c.bytes_per_us <= 0.0) return true;
  const auto transfer = [&](double bytes) {
    return static_cast<std::int64_t>(bytes / c.bytes_per_us);
  };
  const std::int64_t free = std::max(c.free_us, c.now_us);
  const std::int64_t floor = std::max(c.due_us, free) + transfer(static_cast<double>(c.final_now));
  const std::int64_t shown = free + transfer(static_cast<double>(c.frame));
  const std::int64_t final_with =
      std::max(c.due_us, shown) + transfer(static_cast<double>(c.final_after));
  if (final_with > floor + floor_slack_us) return false;
  if (!c.first) return true;
  // The effect's first step waits while it would stretch the effect on the
  // screen over its span. How long the rest takes: the step's bytes against
  // how much closer they bring the final image tell what the rest will cost;
  // and it can take no longer than the floor this frame leaves, which later
  // frames may not push on.
  const double useful =
      std::max(1.0, static_cast<double>(c.final_now) - static_cast<double>(c.final_after));
  const double overhead = std::max(1.0, static_cast<double>(c.frame) / useful);
  const std::int64_t paced =
      std::max(c.due_us, shown + transfer(overhead * static_cast<double>(c.final_after)));
  return std::min(paced, final_with) - shown <= c.span_us;
}

}  // namespace korvel

// What a publisher sends, and when: the changed cells of each screen, at
// most `rate` messages a second; a keyframe when a new slide stands (its
// text has drawn its first page), after any message that did not arrive and
// at least every few seconds. A slide change costs at most
// broadcast_change_budget bytes a viewer: the frames of a transition that
// would pass it are left out, and its keyframe shows the slide. Pure, so
// the timing can be tested with any clock.
#pragma once

#include <cstdint>
#include <string>

#include "broadcast/screen_stream.h"

namespace korvel {

inline constexpr int broadcast_rate_default = 10;
inline constexpr int broadcast_rate_max = 60;
inline constexpr std::int64_t broadcast_key_every_us = 5'000'000;
inline constexpr std::size_t broadcast_change_budget = 4800;
// How long a publisher waits after a message that did not arrive: twice as
// long after each further one, up to the longest.
inline constexpr std::int64_t broadcast_retry_us = 1'000'000;
inline constexpr std::int64_t broadcast_retry_longest_us = 8'000'000;
// A slide whose text never stands (it has none) gets its keyframe this long
// after its first frame.
inline constexpr std::int64_t broadcast_change_longest_us = 1'500'000;

struct StreamPlan {
  int rate = broadcast_rate_default;  // messages a second at most
  std::uint32_t stream = 0;
  std::uint32_t seq = 0;  // of the next message
  bool need_key = true;
  bool sent_any = false;
  StreamScreen sent;  // what viewers have, once sent_any
  std::int64_t last_send_us = 0;
  std::int64_t last_key_us = 0;
  std::int64_t retry_us = 0;  // after a message that did not arrive
  std::int64_t retry_wait_us = broadcast_retry_us;
  // The slide of the last keyframe, and of a change under way: its first
  // moment and the bytes sent for it.
  SlideMark keyed;
  std::int64_t change_start_us = -1;
  std::size_t change_bytes = 0;
  std::size_t key_bytes = 1600;  // the last keyframe's size
};

struct PlannedMessage {
  std::string text;
  StreamKind kind = StreamKind::key;
  bool in_change = false;  // a frame of a slide change
};

// The message for the newest screen at now, or false when none is due;
// *wake_us is then when to ask again without a new screen (-1: not before
// one comes).
bool plan_message(StreamPlan& plan, const StreamScreen& latest, std::int64_t now_us,
                  PlannedMessage& message, std::int64_t* wake_us);

// After a post: delivered, viewers have latest; otherwise the next message
// is a keyframe.
void message_done(StreamPlan& plan, const PlannedMessage& message, const StreamScreen& latest,
                  bool delivered, std::int64_t now_us);

}  // namespace korvel

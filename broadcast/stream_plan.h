// What a publisher sends, and when: keyframes at every slide change, after
// any message that did not arrive and at least every few seconds, the
// changed cells between them, at most `rate` messages a second. Pure, so
// the timing can be tested with any clock.
#pragma once

#include <cstdint>
#include <string>

#include "broadcast/screen_stream.h"

namespace korvel {

inline constexpr int broadcast_rate_default = 10;
inline constexpr int broadcast_rate_max = 60;
inline constexpr std::int64_t broadcast_key_every_us = 5'000'000;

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
};

// How long a publisher waits after a message that did not arrive.
inline constexpr std::int64_t broadcast_retry_us = 1'000'000;

struct PlannedMessage {
  std::string text;
  StreamKind kind = StreamKind::key;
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

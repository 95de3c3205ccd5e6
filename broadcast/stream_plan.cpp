/*
 * Decides from a clock value the caller passes in whether a screen goes out, and as a keyframe or
 * a delta. plan_message builds the message but does not count it as sent; after posting it, the
 * caller hands the same message and screen to message_done. That call moves the sequence number,
 * the base of the next delta and the byte counts in the shared StreamPlan, or sets up a retry.
 */
#include "broadcast/stream_plan.h"

#include <algorithm>

namespace korvel {

namespace {

std::int64_t interval_us(const StreamPlan& plan) {
  // The clamp also keeps a rate of 0 or less from dividing by zero; a rate of 10 gives 100000 us.
  return 1'000'000 / std::clamp(plan.rate, 1, broadcast_rate_max);
}

}  // namespace

bool plan_message(StreamPlan& plan, const StreamScreen& latest, std::int64_t now_us,
                  PlannedMessage& message, std::int64_t* wake_us) {
  *wake_us = -1;
  if (now_us < plan.retry_us) {
    *wake_us = plan.retry_us;
    return false;
  }
  if (plan.sent_any && now_us < plan.last_send_us + interval_us(plan)) {
    *wake_us = plan.last_send_us + interval_us(plan);
    return false;
  }
  const bool in_change =
      latest.mark.slide != plan.keyed.slide || latest.mark.name != plan.keyed.name;
  // Set once per change, so later frames cannot push back the time limit; -1 means no change is
  // being timed.
  if (in_change && plan.change_start_us < 0) plan.change_start_us = now_us;
  const bool stands = latest.mark.page_lines > 0;
  bool key_due = plan.need_key || !plan.sent_any;
  if (in_change) {
    key_due = key_due || stands || now_us >= plan.change_start_us + broadcast_change_longest_us;
  } else {
    key_due = key_due || now_us >= plan.last_key_us + broadcast_key_every_us;
  }
  if (!key_due && latest == plan.sent) {
    *wake_us = in_change ? plan.change_start_us + broadcast_change_longest_us
                         : plan.last_key_us + broadcast_key_every_us;
    return false;
  }
  StreamHeader header{StreamKind::key, plan.stream, plan.seq};
  message.kind = StreamKind::key;
  message.in_change = in_change;
  // Built even when a delta may go, since its size serves the budget estimate and the comparison
  // below.
  message.text = stream_message(header, latest, nullptr);
  if (!key_due) {
    header.kind = StreamKind::delta;
    std::string delta = stream_message(header, latest, &plan.sent);
    // The keyframe that ends the change is about the size of one of this
    // frame, or of the last one sent.
    const std::size_t key_estimate = std::max(plan.key_bytes, message.text.size());
    // With 2500 bytes sent and a keyframe estimate of 1600, a delta of 700 just fits (4800) and
    // one of 800 is held back.
    if (in_change && plan.change_bytes + delta.size() + key_estimate > broadcast_change_budget) {
      // Past the budget: this frame stays out, the keyframe shows the slide.
      *wake_us = plan.change_start_us + broadcast_change_longest_us;
      return false;
    }
    // A delta larger than the whole screen goes as the screen.
    if (delta.size() < message.text.size()) {
      message.kind = StreamKind::delta;
      message.text = std::move(delta);
    }
  }
  return true;
}

void message_done(StreamPlan& plan, const PlannedMessage& message, const StreamScreen& latest,
                  bool delivered, std::int64_t now_us) {
  plan.last_send_us = now_us;
  plan.sent_any = true;
  if (!delivered) {
    plan.need_key = true;
    plan.retry_us = now_us + plan.retry_wait_us;
    // Doubled after retry_us is set, so failures in a row wait 1, 2, 4, 8 and then 8 seconds. seq
    // and sent stay as they were.
    plan.retry_wait_us = std::min(2 * plan.retry_wait_us, broadcast_retry_longest_us);
    return;
  }
  plan.retry_wait_us = broadcast_retry_us;
  ++plan.seq;
  plan.sent = latest;
  if (message.kind == StreamKind::key) {
    plan.need_key = false;
    plan.last_key_us = now_us;
    // Taking over the mark ends the change, and the next one starts with its whole budget.
    plan.keyed = latest.mark;
    plan.change_start_us = -1;
    plan.change_bytes = 0;
    plan.key_bytes = message.text.size();
  } else if (message.in_change) {
    plan.change_bytes += message.text.size();
  }
}

}  // namespace korvel

#include "broadcast/stream_plan.h"

#include <algorithm>

namespace korvel {

namespace {

std::int64_t interval_us(const StreamPlan& plan) {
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
  const bool key_due = plan.need_key || !plan.sent_any ||
                       latest.mark.slide != plan.sent.mark.slide ||
                       latest.mark.name != plan.sent.mark.name ||
                       now_us >= plan.last_key_us + broadcast_key_every_us;
  if (!key_due && latest == plan.sent) {
    *wake_us = plan.last_key_us + broadcast_key_every_us;
    return false;
  }
  StreamHeader header{StreamKind::key, plan.stream, plan.seq};
  message.kind = StreamKind::key;
  message.text = stream_message(header, latest, nullptr);
  if (!key_due) {
    header.kind = StreamKind::delta;
    std::string delta = stream_message(header, latest, &plan.sent);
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
    plan.retry_us = now_us + broadcast_retry_us;
    return;
  }
  ++plan.seq;
  plan.sent = latest;
  if (message.kind == StreamKind::key) {
    plan.need_key = false;
    plan.last_key_us = now_us;
  }
}

}  // namespace korvel

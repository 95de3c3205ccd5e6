// Bytes from any terminal, in any split and at any pace: the decoder must
// only ever hand on well-formed keys and mouse events, keep its state
// bounded, end every sequence once the Esc wait is over, and decode the
// same bytes the same way however the reads cut them.
//
// Input layout: byte 0 gives how many plan bytes follow (0..31); each plan
// byte cuts one read (low nibble: 1..16 bytes) after a pause (high nibble,
// see pause_us). The plan repeats over the rest, which is what the terminal
// sent.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/checks.h"
#include "terminal_codec/input_decoder.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {

constexpr std::int64_t timeout = escape_timeout_us;
// Far from zero, so that no time arithmetic leans on a clock starting at 0.
constexpr std::int64_t start_us = 1'000'000'000'000;

// Pauses around the Esc wait, where a flush changes what the bytes mean.
std::int64_t pause_us(int pace) {
  switch (pace) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return timeout - 1;
    case 3:
      return timeout;
    case 4:
      return timeout + 1;
    default:
      return (pace - 5) * timeout / 5;  // 0 to twice the wait
  }
}

struct Plan {
  const std::uint8_t* steps;
  std::size_t count;
  const std::uint8_t* bytes;
  std::size_t size;
};

Plan read_plan(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t whole_reads[] = {0x0F};
  if (size == 0) return {whole_reads, 1, data, 0};
  std::size_t count = data[0] % 32;
  if (count > size - 1) count = size - 1;
  if (count == 0) return {whole_reads, 1, data + 1, size - 1};
  return {data + 1, count, data + 1 + count, size - 1 - count};
}

void check_event(const InputEvent& e) {
  switch (e.kind) {
    case InputKind::key:
      check(e.key != 0, "a key event without a key");
      check(e.key < 0x100 || (e.key & 0xFF) == 0, "a key that is neither character nor scan code");
      check(e.dx == 0 && e.dy == 0 && e.button == 0, "a key event with mouse fields");
      return;
    case InputKind::motion:
      check(e.key == 0 && e.button == 0, "a motion event with other fields");
      check(e.dx != 0 || e.dy != 0, "a motion event that moves nowhere");
      check(e.dx % mickeys_per_column == 0 && e.dy % mickeys_per_row == 0,
            "a motion that is not whole cells");
      return;
    case InputKind::press:
      check(e.key == 0 && e.dx == 0 && e.dy == 0, "a press event with other fields");
      check(e.button >= 0 && e.button <= 2, "a press of no button");
      return;
    case InputKind::answer:
      check(e.key == 0 && e.dx == 0 && e.dy == 0 && e.button == 0, "an answer with other fields");
      return;
  }
  check(false, "an event of no kind");
}

void check_state(const InputDecoder& d) {
  check(static_cast<int>(d.state) <= static_cast<int>(DecoderState::x10), "a state out of range");
  check(d.length >= 0 && d.length <= static_cast<int>(sizeof d.sequence),
        "a sequence longer than its buffer");
  check(d.state != DecoderState::x10 || d.length < 3, "a finished mouse report still under way");
  check(d.continuation >= 0 && d.continuation <= 3, "more continuation bytes than UTF-8 has");
  check(d.state != DecoderState::utf8 || d.continuation >= 1,
        "UTF-8 under way with nothing to come");
  check((d.mouse_column == 0) == (d.mouse_row == 0), "half a pointer position");
  check(d.mouse_column >= 0 && d.mouse_column <= 1'000'000, "pointer column out of bounds");
  check(d.mouse_row >= 0 && d.mouse_row <= 1'000'000, "pointer row out of bounds");
}

struct Run {
  InputDecoder decoder;
  std::vector<InputEvent> events;
  std::size_t escapes_in = 0;   // ESC bytes fed so far
  std::size_t escapes_out = 0;  // Esc keys handed on so far
  std::size_t checked = 0;      // events already looked at
};

void check_new_events(Run& r) {
  for (; r.checked < r.events.size(); ++r.checked) {
    const InputEvent& e = r.events[r.checked];
    check_event(e);
    if (e.kind == InputKind::key && e.key == 27) ++r.escapes_out;
  }
  // An Esc key only ever stands for an ESC the terminal sent.
  check(r.escapes_out <= r.escapes_in, "an Esc key made of something other than ESC");
}

void feed(Run& r, const std::uint8_t* bytes, std::size_t count, std::int64_t now) {
  for (std::size_t i = 0; i < count; ++i) r.escapes_in += bytes[i] == 0x1B;
  decode_input(r.decoder, bytes, count, now, r.events);
  if (count > 0) check(r.decoder.last_byte_us == now, "the time of the last byte is not kept");
  check_state(r.decoder);
  check_new_events(r);
}

// The wait before the next read; true when it ended a sequence.
bool idle(Run& r, std::int64_t now) {
  const bool pending = r.decoder.state != DecoderState::ground;
  const std::int64_t deadline = decoder_deadline(r.decoder, timeout);
  check(pending ? deadline == r.decoder.last_byte_us + timeout : deadline == -1,
        "a deadline that does not match the sequence under way");
  const bool was_esc = r.decoder.state == DecoderState::esc;
  const std::size_t before = r.events.size();
  decode_idle(r.decoder, now, timeout, r.events);
  const bool flushed = pending && now >= deadline;
  check((r.decoder.state == DecoderState::ground) == (flushed || !pending),
        "the wait ended a sequence at the wrong time");
  if (flushed) check(r.decoder.length == 0, "a flushed sequence left its bytes behind");
  const std::size_t expected = flushed && was_esc ? 1 : 0;
  check(r.events.size() - before == expected, "the wait handed on the wrong events");
  check_state(r.decoder);
  check_new_events(r);
  return flushed;
}

// The same bytes again, each burst between two flushes in one read: the
// events must not depend on where the reads cut a burst.
void check_split_free(const Plan& plan, const std::vector<std::size_t>& flush_points,
                      const std::vector<InputEvent>& expected) {
  Run r;
  std::size_t done = 0;
  std::int64_t now = start_us;
  for (std::size_t point : flush_points) {
    feed(r, plan.bytes + done, point - done, now);
    done = point;
    now += 2 * timeout;
    idle(r, now);
  }
  feed(r, plan.bytes + done, plan.size - done, now);
  idle(r, now + timeout);
  check(r.events == expected, "the events depend on how the reads were cut");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Plan plan = read_plan(data, size);
  Run r;
  std::vector<std::size_t> flush_points;
  std::int64_t now = start_us;
  std::size_t done = 0;
  for (std::size_t step = 0; done < plan.size; ++step) {
    const std::uint8_t cut = plan.steps[step % plan.count];
    const std::int64_t pause = pause_us(cut >> 4);
    now += pause;
    if (pause > 0 && idle(r, now)) flush_points.push_back(done);
    std::size_t count = std::min<std::size_t>((cut & 0x0F) + 1u, plan.size - done);
    feed(r, plan.bytes + done, count, now);
    done += count;
    idle(r, now);  // straight after the read, as the host does: nothing ends
  }
  idle(r, now + timeout);
  check(r.decoder.state == DecoderState::ground, "the Esc wait did not end the sequence");
  check(decoder_deadline(r.decoder, timeout) == -1, "a deadline after everything ended");
  check_split_free(plan, flush_points, r.events);
  return 0;
}

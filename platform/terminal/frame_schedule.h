// Frames against the line: how fast the line to the terminal carries bytes,
// learnt from the answers to the status requests that frames carry, which
// frame a slow line is sent near the end of a screen effect, and where a
// frame may be cut into pieces. Pure functions of a clock given to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvel {

// A status request on its way: the bytes written since the one before it
// (itself included), and when it was written.
struct LineRequest {
  std::int64_t sent_us = 0;
  std::size_t bytes = 0;
};

struct LineEstimate {
  double bytes_per_us = 0.0;  // 0: not known yet
  std::int64_t round_trip_us =
      -1;                        // the quickest answer to a request with next to nothing before it
  std::int64_t emptied_us = -1;  // when the last answer came: the line had carried everything
  static constexpr int most_asked = 8;
  LineRequest asked[most_asked];  // oldest first
  int asking = 0;
};

// Requests with fewer bytes before them time the way there and back; with
// more, they time the line's rate.
inline constexpr std::size_t round_trip_bytes = 64;
inline constexpr std::size_t rate_sample_bytes = 256;

void line_asked(LineEstimate& line, std::int64_t now_us, std::size_t bytes);
// The oldest request was answered.
void line_answered(LineEstimate& line, std::int64_t now_us);
// The requests on their way will not be answered (the frame was dropped or
// the terminal does not answer).
void line_forget_requests(LineEstimate& line);

// A slow line is sent a frame in pieces of about this much of its time (or
// of the way there and back, when that is longer), each with a request, two
// at most on their way: what waits in the kernel and the network for the
// terminal, and so whatever follows (the banner at the end, a key's
// screen), never adds up to more than two pieces.
inline constexpr std::int64_t piece_us = 100'000;
inline constexpr std::size_t least_piece_bytes = 256;
std::size_t piece_bytes(const LineEstimate& line);

// The largest place at most limit bytes after from at which bytes may be
// cut without splitting an escape sequence or a UTF-8 character (from is
// such a place); the first one after from when none is that close, or
// bytes.size().
std::size_t piece_end(const std::string& bytes, std::size_t from, std::size_t limit);

// What is known when a frame could go while a screen effect runs towards a
// final image that is due at a known moment. Times in microseconds, sizes
// in bytes as the presenter would send them.
struct FrameChoice {
  double bytes_per_us = 0.0;  // the line's rate
  std::int64_t now_us = 0;
  std::int64_t free_us = 0;     // when the line will have carried what is already written
  std::int64_t due_us = 0;      // when the final image is to be on the screen
  std::int64_t span_us = 0;     // how long the effect may take on the screen
  std::size_t frame = 0;        // the frame that could go now
  std::size_t final_now = 0;    // the difference to the final image from what the terminal shows
  std::size_t final_after = 0;  // the same once the frame has been shown
  bool first = true;            // no step of the effect has gone yet
};

// Near an effect's end a frame whose transfer would push the final image
// past its floor (its due time, or the line free, plus the bytes its
// difference needs) stays back; and the effect's first step waits while
// sending it would stretch the effect on the screen over its span (the line
// carrying the rest at the pace the step's own bytes promise).
bool frame_goes(const FrameChoice& c);
// How far past the floor a frame may push the final image: estimates are
// never exact, and a frame a little late is better than one not shown.
inline constexpr std::int64_t floor_slack_us = 5'000;

}  // namespace korvel

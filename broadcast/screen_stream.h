// The stream a broadcast sends: screens as text messages that a web page
// (and any other subscriber) turns back into the show's screen.
//
// A message is one line of ASCII: "K1 STREAM SEQ BODY" for a keyframe,
// "D1 STREAM SEQ BODY" for the cells that changed since the message before,
// "E1 STREAM SEQ" for the end of the show. STREAM is 8 hex digits chosen at
// each start of a publisher, SEQ counts the messages of that stream from 0,
// and BODY is the base64 of a zlib stream (RFC 1950) holding
//   u8 blink mode (1: bit 7 blinks, 0: bright backgrounds)
//   u16 slide number (from 1, 0: none), u16 slide count,
//   u16 top line, u16 window lines, u16 text lines   (the page)
//   u8 name length, the name (the background's file name)
//   250 bytes, a bit for each of the 2000 cells (cell 0 is the top bit of
//   the first byte): set for the cells that follow
//   the character bytes of those cells, then their attribute bytes
// with numbers big-endian. A keyframe has every bit set. The planes of
// characters and attributes apart compress better than the cells. Text
// rather than binary so that one message serves WebSocket and EventSource
// viewers alike.
#pragma once

#include <cstdint>
#include <string>

#include "broadcast/feed/stream_screen.h"

namespace korvel {

enum class StreamKind { key, delta, end };

struct StreamHeader {
  StreamKind kind = StreamKind::key;
  std::uint32_t stream = 0;
  std::uint32_t seq = 0;
};

// The message for now: a keyframe when before is null, else the cells that
// differ from before (screens must then have been sent in order).
std::string stream_message(const StreamHeader& header, const StreamScreen& now,
                           const StreamScreen* before);

// Reads the header only; false when the text is not a message of ours.
bool read_stream_header(const std::string& message, StreamHeader& header);

// Applies a keyframe or delta to screen (a delta to the screen of the
// message before). False, screen unchanged, when the message is damaged.
bool apply_stream_message(const std::string& message, StreamScreen& screen);

}  // namespace korvel

// The record korvel sends its broadcast publisher for each screen: one
// datagram of a SOCK_SEQPACKET pair, so a record is whole or not there.
//   "KS1" u8 blink mode, 5 x i32 (slide, slides, top line, window lines,
//   text lines, little-endian), u16 name length, the name, the 4000 cell
//   bytes
// Each record holds a whole screen: one left out on the way is a screen
// thinned out, never a hole in what follows.
#pragma once

#include <cstddef>
#include <string>

#include "broadcast/feed/stream_screen.h"

namespace korvel {

// A name longer than this is cut (the stream keeps fewer bytes still).
constexpr std::size_t record_name_limit = 1024;
constexpr std::size_t screen_record_limit = 3 + 1 + 5 * 4 + 2 + record_name_limit + screen_bytes;

std::string screen_record(const StreamScreen& screen);

// False, screen unchanged, for bytes that are not a whole record.
bool read_screen_record(const char* bytes, std::size_t size, StreamScreen& screen);

}  // namespace korvel

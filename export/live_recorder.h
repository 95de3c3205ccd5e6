// korvel --record: what the terminal is sent, as an asciicast v2 file with
// real times and a marker whenever a slide stands. The show never waits for
// the file: events go through a bounded buffer that is written without
// blocking, and a reader that falls too far behind ends the recording (the
// file then holds every event up to that moment).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/color_depth.h"
#include "platform/pc_state.h"

namespace korvel {

// Up to this many bytes wait for a slow reader; past it the recording ends.
inline constexpr std::size_t record_buffer_limit = 4u << 20;

// "-" is standard output (refused when that is a terminal). A FIFO is opened
// before the show starts, so korvel waits there for its reader. A regular
// file is recorded into as a new file under its name (a symbolic link is
// refused); the old one is kept beside it and comes back when the recording
// cannot be written. False with a message.
bool record_open(const std::string& path, std::string& error);
// Writes what is left, waiting at most about a second for the reader. An
// empty text when all went well, otherwise why the recording ended early.
std::string record_close();
// Ends a recording that never began (the show did not start): nothing is
// kept, and a file that was there is back as it was.
void record_abandon();

// What the terminal host sends, and the terminal's size (the korvel program
// hangs these on the host's tap), and the colours it is sent in.
void record_output(const char* bytes, std::size_t count);
void record_size(int columns, int rows);
void record_colors(ColorDepth depth);
// A marker named after the slide, once per slide shown: the host calls it
// when the show first waits for a key after its transition, so the page is on
// the terminal by then.
void record_position(const ShowPosition& position);

}  // namespace korvel

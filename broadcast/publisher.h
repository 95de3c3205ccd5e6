// korvel-broadcast: a thread posts the screens it is handed to an HTTP
// publisher endpoint (nginx with nchan, audience/nchan/korvel.conf) over one
// kept-alive connection. The reader hands over its newest screen and never
// waits: a screen not yet sent is replaced by the next one, and a server
// that is stopped, paused or slow only delays the thread's own posts.
#pragma once

#include <string>

#include "broadcast/feed/screen_feed.h"
#include "broadcast/screen_stream.h"

namespace korvel {

// Checks the address and starts the thread. False with a message when the
// address is not one to post to.
bool broadcast_start(const BroadcastSettings& settings, std::string& error);

// The newest screen; a copy, a swap of two slots and, when it differs from
// the one before, one byte written to a pipe that never blocks.
void broadcast_screen(const StreamScreen& screen);

// Sends what is left and the end of the stream, waiting at most about
// 150 ms (the show waits 200 ms for the publisher's end). "" when every message arrived, otherwise
// what went wrong.
std::string broadcast_stop();

}  // namespace korvel

// korvel --broadcast, the show's side: the publisher (korvel-broadcast, the
// only program that speaks HTTP) runs as a process of its own, and the show
// hands it each new screen over a socket pair it never waits on. A screen
// the publisher has no room for is left out; a publisher that is stopped,
// slow or gone costs the show nothing.
#pragma once

#include <string>

#include "broadcast/feed/stream_screen.h"

namespace korvel {

struct BroadcastSettings {
  std::string url;  // http:// or https://
  int rate = 10;    // messages a second at most
};

// The message for an address that is not one to post to, else "".
std::string broadcast_address_problem(const std::string& url);

// Checks the address and starts korvel-broadcast: the one beside this
// program's own executable, else the first on PATH. False with a message.
bool broadcast_feed_start(const BroadcastSettings& settings, std::string& error);

// Hands the screen over when it differs from the one before; never blocks.
void broadcast_feed_screen(const StreamScreen& screen);

// Ends the feed: the publisher sends the last screen and the end of the
// stream and says on standard error what did not arrive. Waits at most
// 200 ms for it to end, then ends it. "" or what went wrong here.
std::string broadcast_feed_stop();

}  // namespace korvel

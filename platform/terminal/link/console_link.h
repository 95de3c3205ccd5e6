// The show's end of the presenter console: an AF_UNIX stream socket that one
// console at a time may join. It tells the console where the show stands and
// feeds the console's keys to the machine's keyboard.
//
// Nothing here waits: every socket is non-blocking, and a console that does
// not take what it is sent is dropped, so it can never hold up the show.
#pragma once

#include <string>

#include "platform/pc_state.h"

namespace korvel {

// Creates the socket at path (mode 0600). A socket file left by a show that
// ended without removing it is replaced; a live one or any other file is not.
bool console_link_open(const std::string& path, std::string* error);
bool console_link_is_open();

// Adds the link's files to the host's epoll set, now and as consoles join.
void console_link_watch(int epoll_fd);
// True when fd is one of the link's files; console_link_ready then takes
// what it has (a console joining, keys, a console leaving).
bool console_link_handles(int fd);
void console_link_ready(int fd);
// True once after the console pressed a key.
bool console_link_took_keys();

// Sends the console whatever changed in the show's position.
void console_link_update(const ShowPosition& position);

// The show is over: the console is told so, the socket removed.
void console_link_close();

void reset_console_link();

}  // namespace korvel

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
// The link's files are watched (platform/watched_files.h) from then on: the
// host's wait takes a console joining, its keys and its leaving.
bool console_link_open(const std::string& path, std::string* error);
// The socket by the name --console gives: a path, or a bare name placed in
// $XDG_RUNTIME_DIR; closed at exit too, should the show end without
// releasing the screen. False with the reason when it cannot be made.
bool console_link_open_named(const std::string& name, std::string* error);
bool console_link_is_open();

// Sends the console whatever changed in the show's position.
void console_link_update(const ShowPosition& position);

// The show is over: the console is told so, the socket removed.
void console_link_close();

void reset_console_link();

}  // namespace korvel

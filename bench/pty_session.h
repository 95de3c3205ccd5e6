// A program run on a pseudo-terminal of 80 x 25 that is its controlling
// terminal, so that /dev/tty in the child is the pty. Everything it sends is
// read back with the moment it arrived.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

struct SlowLink;

struct PtySession {
  int master = -1;
  pid_t pid = -1;
  std::int64_t exec_us = -1;        // steady clock, taken in the child just before exec
  std::int64_t first_byte_us = -1;  // when the first byte from the child arrived
  bool exited = false;
  int status = 0;
  rusage usage{};  // the child's, once it has exited
  // When set, the output is read through this slow line and its terminal's
  // answers are typed back (bench/slow_link.h); the caller owns it.
  SlowLink* link = nullptr;
};

std::int64_t steady_now_us();

// argv[0] is the program's path; extra_env adds NAME=VALUE words to the
// environment. False when the pty or the child could not be made. s.link is
// kept.
bool start_on_pty(PtySession& s, const std::vector<std::string>& argv,
                  const std::vector<std::string>& extra_env);

// Waits up to timeout_us for output and reads what is there. Returns the
// bytes (empty on timeout or once the child has closed the pty) and the
// moment they were read in *at_us.
std::string read_output(PtySession& s, std::int64_t timeout_us, std::int64_t* at_us);

// Sends bytes as typed keys; returns the moment the write finished.
std::int64_t send_keys(PtySession& s, const std::string& bytes);

// Waits up to timeout_us for the child to end, draining its output; on
// timeout it is sent SIGTERM, then SIGKILL. Fills status and usage.
void finish_child(PtySession& s, std::int64_t timeout_us);

}  // namespace korvel

// A program run on a pseudo-terminal (80 x 25 unless told) that is its controlling
// terminal, so that /dev/tty in the child is the pty. Everything it sends is
// read back with the moment it arrived. The benchmarks and the fault tests
// run programs through it.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::test {

// A line the output passes through on its way to the reader, as a slow
// serial line (bench/slow_link.h) or a terminal that answers: how many bytes
// it lets through now (and, when none, the moment it will: *ready_us), and
// what it does with the bytes read, giving back the answers to type in.
// Without an allowance the output is read as fast as the program writes.
struct PtyLine {
  void* state = nullptr;
  std::size_t (*allowance)(void* state, std::int64_t now_us, std::int64_t* ready_us) = nullptr;
  std::string (*carried)(void* state, const char* bytes, std::size_t count,
                         std::int64_t at_us) = nullptr;
};

struct PtySession {
  int master = -1;
  pid_t pid = -1;
  std::int64_t exec_us = -1;        // steady clock, taken in the child just before exec
  std::int64_t first_byte_us = -1;  // when the first byte from the child arrived
  bool exited = false;
  int status = 0;
  rusage usage{};  // the child's, once it has exited
  PtyLine line;    // kept by start_on_pty; the caller owns its state
  // Where the child's standard error goes: the pty when empty, else this
  // file (created or emptied); with err_takes_output, standard output too.
  std::string err_path;
  bool err_takes_output = false;
  int columns = 80;  // the pty's size
  int rows = 25;
  const termios* modes = nullptr;  // the modes it starts in; null: the pty's own
};

std::int64_t steady_now_us();

// argv[0] is the program's path; extra_env adds NAME=VALUE words to the
// environment. False when the pty or the child could not be made. s.line,
// s.err_path, s.err_takes_output, the size and the modes are kept.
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

}  // namespace korvel::test

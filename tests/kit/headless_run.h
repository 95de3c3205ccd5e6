// Runs of the built korvel-headless, as a separate process.
#pragma once

#include <string>
#include <vector>

#include "tests/kit/temp_dir.h"

namespace korvel::test {

struct HeadlessRun {
  int status = -1;  // exit status, or -1 when it did not exit normally
  int signal = 0;   // the signal that ended it, if one did
  std::string out;
  std::string err;
};

// korvel-headless with these arguments, its stdin empty, its output kept in
// files of dir. A run that outlasts timeout_s (a hang) is killed and reported
// with signal SIGKILL.
HeadlessRun run_headless(const TempDir& dir, std::vector<std::string> args, int timeout_s = 30);

// The same for korvel-deck.
HeadlessRun run_deck(const TempDir& dir, std::vector<std::string> args, int timeout_s = 30);

// The same run of korvel-headless by an unprivileged user, for checks of
// permission bits: when the tests run as root, dir and everything in it is
// given to the user nobody, and the program is started through setpri(1) as
// nobody; otherwise it is run_headless. unprivileged_run_missing says why
// such a run cannot be made here ("" when it can).
HeadlessRun run_headless_unprivileged(const TempDir& dir, std::vector<std::string> args,
                                      int timeout_s = 30);
std::string unprivileged_run_missing();

// True when the build knows where korvel-headless is.
bool headless_known();

}  // namespace korvel::test

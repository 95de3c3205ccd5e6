// The programs the show hands a job to (korvel-broadcast, korvel-deck), so
// that their libraries stay out of it: found beside this program's own
// executable, else on PATH, and started with no shell, their arguments
// passed as they are.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace korvel {

// Where the child's standard files go: a descriptor of ours, or -1 for
// /dev/null.
struct CompanionFiles {
  int in = -1;
  int out = -1;
  int err = 2;
};

// The companion's path beside /proc/self/exe when one is there, else its
// bare name (a PATH search).
std::string companion_program(const char* name);

// Starts the companion with args (argv[0] is its name), every signal at its
// default and none blocked. The child's pid, or -1 with the reason.
pid_t companion_start(const char* name, const std::vector<std::string>& args,
                      const CompanionFiles& files, std::string& error);

// True once the child has ended and been reaped, waiting at most ms; its
// wait status in *status when given.
bool companion_reaped_within(pid_t child, long ms, int* status = nullptr);

}  // namespace korvel

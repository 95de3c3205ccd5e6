// Starting child processes without a shell, shared by the printer command
// and the command interpreter.
#pragma once

#include <spawn.h>
#include <sys/types.h>

namespace korvel {

// Attributes that give the child the default handling of the signals this
// program ignores or catches, and an empty signal mask; ignored signals would
// otherwise stay ignored across exec. new_group: the child gets a process
// group of its own, so the terminal's Ctrl-C does not reach it.
void child_spawn_attributes(posix_spawnattr_t& attributes, bool new_group);

// Waits for the child, retrying when a signal interrupts the wait (the
// program's own handlers are installed without SA_RESTART).
void wait_for_child(pid_t pid);

// Starts the command interpreter at path with an empty command line and
// waits for it; false when it could not be started.
bool run_interpreter_and_wait(const char* path);

}  // namespace korvel

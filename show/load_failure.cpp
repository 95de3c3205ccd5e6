/*
 * Keeps a single failure record for the whole process; noting one replaces the last, and an empty
 * path stands for no failure and yields an empty message.
 */
#include "show/load_failure.h"

#include "text/shown_safely.h"

namespace korvel {
namespace {

LoadFailure failure;

}  // namespace

void note_load_failure(const std::string& path, const std::string& reason) {
  failure = {path, reason};
}

void forget_load_failure() { failure = LoadFailure{}; }

// The reference is to the record itself, so later changes show through it.
const LoadFailure& last_load_failure() { return failure; }

std::string load_failure_message(const char* program_name) {
  if (failure.path.empty()) return "";
  return std::string(program_name) + ": " + shown_safely(failure.path) + ": " + failure.reason +
         "\n";
}

}  // namespace korvel

#include "show/load_failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvel {
namespace {

LoadFailure failure;

}  // namespace

void note_load_failure(const std::string& path, const std::string& reason) {
  failure = {path, reason};
}

void forget_load_failure() { failure = LoadFailure{}; }

const LoadFailure& last_load_failure() { return failure; }

std::string load_failure_message(const char* program_name) {
  if (failure.path.empty()) return "";
  return std::string(program_name) + ": " + failure.path + ": " + failure.reason + "\n";
}

std::string load_failure_reason(const std::string& path, long least_size, const char* what_else) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  if (info.st_size < least_size) {
    return "too short: " + std::to_string(info.st_size) + " bytes, at least " +
           std::to_string(least_size) + " needed";
  }
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  close(fd);
  return what_else;
}

}  // namespace korvel

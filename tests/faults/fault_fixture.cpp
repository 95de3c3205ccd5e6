#include "tests/faults/fault_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

#ifndef KORVEL_HEADLESS_BINARY
#define KORVEL_HEADLESS_BINARY ""
#endif

namespace korvel_faults {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvel-faults-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  path = made != nullptr ? made : "";
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (path.empty()) return;
  // A test may have taken the permissions away from a folder inside.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored)) {
    if (entry.is_directory(ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(path, ignored);
}

void write_file(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string background_bytes(std::uint8_t fill, std::uint8_t attr) {
  std::string bytes("\xFD\x00\xB8\x00\x00\xA0\x0F", 7);
  for (int cell = 0; cell < 2000; ++cell) {
    bytes += static_cast<char>(fill);
    bytes += static_cast<char>(attr);
  }
  return bytes;
}

bool headless_known() { return !std::string(KORVEL_HEADLESS_BINARY).empty(); }

namespace {

// Waits for pid at most timeout_s seconds, then kills it.
int wait_or_kill(pid_t pid, int timeout_s) {
  int wait_status = 0;
  for (int waited_ms = 0; waited_ms < timeout_s * 1000; waited_ms += 5) {
    if (waitpid(pid, &wait_status, WNOHANG) == pid) return wait_status;
    timespec pause{0, 5'000'000};
    nanosleep(&pause, nullptr);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &wait_status, 0);
  return wait_status;
}

}  // namespace

HeadlessRun run_headless(const TempDir& dir, std::vector<std::string> args, int timeout_s) {
  args.insert(args.begin(), KORVEL_HEADLESS_BINARY);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string out_path = dir / "stdout", err_path = dir / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  HeadlessRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int wait_status = wait_or_kill(pid, timeout_s);
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    run.signal = WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = read_file(out_path);
  run.err = read_file(err_path);
  return run;
}

std::string snapshot_cells(const TempDir& dir, const std::string& name) {
  return read_file(dir / ("snaps/" + name + ".cells"));
}

std::uint8_t char_at(const std::string& cells, int column, int row) {
  return static_cast<std::uint8_t>(cells.at(2 * ((row - 1) * 80 + column - 1)));
}

std::uint8_t attr_at(const std::string& cells, int column, int row) {
  return static_cast<std::uint8_t>(cells.at(2 * ((row - 1) * 80 + column - 1) + 1));
}

}  // namespace korvel_faults

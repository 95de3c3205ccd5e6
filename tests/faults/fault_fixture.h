// Decks on disk and runs of korvel-headless for the fault tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel_faults {

// A fresh directory under the system's temporary folder, removed with its
// content when the object goes.
struct TempDir {
  std::string path;
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);

// The 4007 bytes of a background whose every cell is fill in attr.
std::string background_bytes(std::uint8_t fill, std::uint8_t attr);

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

// True when the build knows where korvel-headless is.
bool headless_known();

// The screen memory of snapshot `name` written by a run into dir/snaps.
std::string snapshot_cells(const TempDir& dir, const std::string& name);

// Character and attribute of cell (column, row), both from 1, of 4000 bytes.
std::uint8_t char_at(const std::string& cells, int column, int row);
std::uint8_t attr_at(const std::string& cells, int column, int row);

}  // namespace korvel_faults

// Scratch directories and whole-file reads and writes for the tests.
#pragma once

#include <string>

namespace korvel::test {

// A fresh directory under the system's temporary folder, removed with its
// content when the object goes.
struct TempDir {
  std::string path;  // ends without a slash
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Writes bytes as the whole of path and gives path back, to be used in place.
std::string write_file(const std::string& path, const std::string& bytes);

// The whole of path, or nothing when it cannot be read.
std::string read_file(const std::string& path);

}  // namespace korvel::test

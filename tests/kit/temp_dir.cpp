/*
 * Makes and removes a test's scratch directory, and reads and writes whole files in binary, so
 * that bytes pass unchanged.
 */
#include "tests/kit/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvel::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvel-test-XXXXXX").string();
  // mkdtemp replaces the X's inside pattern and returns a pointer into it, so path takes a copy.
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) ADD_FAILURE() << "cannot make a directory from " << pattern;
  path = made != nullptr ? made : "";
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (path.empty()) return;
  // A test may have taken the permissions away from a folder inside.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored)) {
    // The iterator hands out a folder before it descends into it, so the permissions are back in
    // time for listing and removal.
    if (entry.is_directory(ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(path, ignored);
}

std::string write_file(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // The path comes back even when nothing was written.
  if (file == nullptr) return path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace korvel::test

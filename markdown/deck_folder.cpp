/*
 * Replaces the slide files in a folder with those of a new conversion. The names in the folder's
 * manifest are removed first, then the new files are written, and the new manifest goes last. The
 * first write that fails ends the run, with its path in the error.
 */
#include "markdown/deck_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/pc.h"

namespace korvel::markdown {
namespace {

namespace fs = std::filesystem;

bool write_file(const std::string& path, const std::string& bytes, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a full disk shows in the test below.
  file.close();
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

bool write_deck_folder(const std::string& folder, const Conversion& conversion,
                       std::string& error) {
  std::error_code failed;
  fs::create_directories(folder, failed);
  if (failed) {
    error = folder + ": " + failed.message();
    return false;
  }
  // What the last conversion wrote here goes first, and only that.
  std::ifstream old(folder + "/" + manifest_name);
  for (std::string name; std::getline(old, name);) {
    // Names with a slash or a leading dot are passed over: no entry leads into another folder or
    // removes the manifest itself.
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') continue;
    fs::remove(folder + "/" + name, failed);
  }
  std::string manifest;
  for (const OutputFile& file : conversion.files) {
    if (!write_file(folder + "/" + file.name, file.bytes, error)) return false;
    manifest += file.name + "\n";
  }
  return write_file(folder + "/" + manifest_name, manifest, error);
}

}  // namespace korvel::markdown

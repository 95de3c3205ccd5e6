#include "deck/markdown_play.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "deck/file_io.h"
#include "deck/picture_background.h"
#include "deck/text_source.h"
#include "platform/pc.h"
#include "slides/background.h"
#include "text/shown_safely.h"

namespace korvel::deck {
namespace {

namespace fs = std::filesystem;
using markdown::Conversion;
using markdown::ConvertOptions;
using markdown::format_warning;
using markdown::Warning;

// FNV-1a, 64 bits: a key for the cache, not a defence against anyone.
std::uint64_t fnv1a(std::uint64_t hash, const std::string& bytes) {
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// The files beside the source that went into a conversion, a line each:
// path, size and time of change, or "-" for one that was not there.
constexpr const char* inputs_name = ".korvel-inputs";
// A followed deck's folder: the hash of the source it was made from.
constexpr const char* source_stamp_name = ".korvel-source";

std::string stamp_of(const std::vector<std::string>& paths) {
  std::string stamp;
  for (const std::string& path : paths) {
    if (path.find('\n') != std::string::npos) continue;
    struct stat info {};
    stamp += path + "\t";
    if (::stat(path.c_str(), &info) == 0) {
      stamp += std::to_string(info.st_size) + "\t" + std::to_string(info.st_mtim.tv_sec) + "." +
               std::to_string(info.st_mtim.tv_nsec) + "\n";
    } else {
      stamp += "-\n";
    }
  }
  return stamp;
}

// True when the folder holds a whole conversion whose other files are as
// they were then.
bool still_current(const std::string& folder) {
  if (!is_regular_file((folder + "/" + manifest_name).c_str())) return false;
  std::vector<std::uint8_t> bytes;
  if (read_file((folder + "/" + inputs_name).c_str(), 1u << 20, -1, bytes) != FileStatus::ok)
    return false;
  std::string stamp(bytes.begin(), bytes.end());
  std::vector<std::string> paths;
  for (std::size_t start = 0; start < stamp.size();) {
    std::size_t end = stamp.find('\n', start);
    if (end == std::string::npos) break;
    paths.push_back(stamp.substr(start, stamp.find('\t', start) - start));
    start = end + 1;
  }
  return stamp_of(paths) == stamp;
}

// Converted decks not played for a month go when a new one is made: only
// folders named as this code names them, holding its manifest.
void prune_cache(const std::string& root) {
  constexpr auto month = std::chrono::hours(24 * 30);
  std::error_code failed;
  const auto now = fs::file_time_type::clock::now();
  for (const auto& entry : fs::directory_iterator(root, failed)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != 16 || name.find_first_not_of("0123456789abcdef") != std::string::npos)
      continue;
    if (!entry.is_directory(failed) || !fs::exists(entry.path() / manifest_name, failed)) continue;
    auto changed = fs::last_write_time(entry.path() / manifest_name, failed);
    if (!failed && now - changed > month) fs::remove_all(entry.path(), failed);
  }
}

}  // namespace

bool write_markdown_slides(const std::string& folder, const std::vector<std::string>& inputs,
                           const markdown::Conversion& conversion, std::string& error) {
  std::error_code failed;
  fs::create_directories(folder, failed);
  if (failed) {
    error = folder + ": " + failed.message();
    return false;
  }
  std::string manifest_path = folder + "/" + manifest_name, old, ignored;
  const bool had_manifest = read_whole_file(manifest_path, old, ignored);
  // The new files first, each whole (a show following the folder never
  // reads half of one), then the old ones the deck no longer has.
  std::string manifest;
  for (const markdown::OutputFile& file : conversion.files) {
    if (!write_whole_file(folder + "/" + file.name, file.bytes, error, inputs)) {
      error = folder + "/" + file.name + ": " + error;
      return false;
    }
    manifest += file.name + "\n";
  }
  if (had_manifest) {
    std::istringstream names(old);
    for (std::string name; std::getline(names, name);) {
      if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') continue;
      if (("\n" + manifest).find("\n" + name + "\n") == std::string::npos)
        fs::remove(folder + "/" + name, failed);
    }
  }
  if (!write_whole_file(manifest_path, manifest, error, inputs)) {
    error = manifest_path + ": " + error;
    return false;
  }
  return true;
}

void fill_pictures(Conversion& conversion) {
  for (const markdown::PictureRequest& request : conversion.pictures) {
    art::PictureOptions options;
    options.ice = true;
    PictureBackground picture;
    std::string error;
    if (!picture_background_file(request.path, options, picture, error)) {
      conversion.warnings.push_back({request.line, "the picture " + request.name +
                                                       " cannot be shown (" + error +
                                                       "): the slide keeps its theme"});
      continue;
    }
    std::string& background = conversion.files[request.background].bytes;
    background.assign(std::begin(bsave_header), std::end(bsave_header));
    background.append(reinterpret_cast<const char*>(picture.cells.screen.cells.data()),
                      picture.cells.screen.cells.size());
    set_header_field(conversion.files[request.text].bytes, 6, picture.cells.ice ? 1 : 0);
  }
}

std::string cache_root() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/korvel";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/korvel";
  return "";
}

bool convert_into_cache(const std::string& markdown_path, bool followed, std::string& folder,
                        std::vector<std::string>& messages, std::string& error) {
  std::vector<std::uint8_t> read;
  FileStatus status = read_file(markdown_path.c_str(), 64u << 20, -1, read, true);
  if (status != FileStatus::ok) {
    error = shown_safely(markdown_path, shown_path_limit) + ": " + file_status_text(status);
    return false;
  }
  std::string source(read.begin(), read.end());
  std::error_code failed;
  std::string source_folder = fs::absolute(fs::path(markdown_path).parent_path().empty()
                                               ? fs::path(".")
                                               : fs::path(markdown_path).parent_path(),
                                           failed)
                                  .lexically_normal()
                                  .string();
  std::string root = cache_root();
  if (root.empty()) {
    error = "neither XDG_CACHE_HOME nor HOME names a folder for the converted slides";
    return false;
  }
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  hash = fnv1a(hash, std::string(markdown::converter_version) + '\0' + source_folder + '\0');
  std::string stamp;
  if (followed) {
    // A followed deck keeps one folder, named by its file, and is converted
    // again in place: the show follows that folder.
    hash = fnv1a(hash, fs::path(markdown_path).filename().string());
    char bytes_key[17];
    std::snprintf(bytes_key, sizeof bytes_key, "%016llx",
                  static_cast<unsigned long long>(fnv1a(0xcbf29ce484222325ULL, source)));
    stamp = bytes_key;
  } else {
    hash = fnv1a(hash, source);
  }
  char key[18];
  std::snprintf(key, sizeof key, "%s%016llx", followed ? "w" : "",
                static_cast<unsigned long long>(hash));
  folder = root + "/" + key;
  std::vector<std::uint8_t> old_stamp;
  const bool same_bytes = !followed || (read_file((folder + "/" + source_stamp_name).c_str(), 64,
                                                  -1, old_stamp) == FileStatus::ok &&
                                        std::string(old_stamp.begin(), old_stamp.end()) == stamp);
  if (same_bytes && still_current(folder)) {
    // Played again: kept from the month's pruning.
    fs::last_write_time(folder + "/" + manifest_name, fs::file_time_type::clock::now(), failed);
    return true;
  }

  ConvertOptions options;
  options.source_folder = source_folder;
  Conversion conversion;
  bool ok = markdown::convert_markdown(source, options, conversion);
  if (ok) fill_pictures(conversion);
  for (const Warning& w : conversion.warnings)
    messages.push_back(format_warning(shown_safely(markdown_path, shown_path_limit), w, false));
  for (const Warning& e : conversion.errors)
    messages.push_back(format_warning(shown_safely(markdown_path, shown_path_limit), e, true));
  if (!ok) {
    error =
        shown_safely(markdown_path, shown_path_limit) + " cannot be played: the source has errors";
    return false;
  }
  // Written beside, then put in place whole: a show started at the same time
  // never sees half a deck.
  fs::create_directories(root, failed);
  ::chmod(root.c_str(), 0700);
  prune_cache(root);
  if (followed) {
    // In place, file by file, so the show following the folder sees each
    // slide change whole.
    return write_markdown_slides(folder, {markdown_path}, conversion, error) &&
           write_whole_file(folder + "/" + inputs_name, stamp_of(conversion.inputs), error) &&
           write_whole_file(folder + "/" + source_stamp_name, stamp, error);
  }
  std::string scratch = folder + ".part" + std::to_string(::getpid());
  fs::remove_all(scratch, failed);
  if (!write_markdown_slides(scratch, {markdown_path}, conversion, error) ||
      !write_whole_file(scratch + "/" + inputs_name, stamp_of(conversion.inputs), error)) {
    fs::remove_all(scratch, failed);
    return false;
  }
  // An out-of-date copy goes first; a show still playing it keeps its open
  // files, and reads the next slide from the new copy.
  if (fs::exists(folder, failed)) fs::remove_all(folder, failed);
  fs::rename(scratch, folder, failed);
  if (failed) {
    fs::remove_all(scratch, failed);
    if (!is_regular_file((folder + "/" + manifest_name).c_str())) {
      error = folder + ": " + failed.message();
      return false;
    }
  }
  return true;
}

int markdown_cache_reply(const std::string& markdown_path, bool followed) {
  std::string folder, error;
  std::vector<std::string> messages;
  const bool ok = convert_into_cache(markdown_path, followed, folder, messages, error);
  auto reply = [](char kind, const std::string& text) {
    std::fputc(kind, stdout);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\0', stdout);
  };
  for (const std::string& m : messages) reply('M', m);
  reply(ok ? 'F' : 'E', ok ? folder : error);
  return std::fflush(stdout) == 0 && ok ? 0 : 1;
}

}  // namespace korvel::deck

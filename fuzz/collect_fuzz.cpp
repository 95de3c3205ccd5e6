// File patterns from anywhere (the command line, the prompt): splitting
// loses and invents nothing, the search pattern always names backgrounds,
// collection takes only regular files that match, within the list and the
// host's path limit, each with a text path beside it, and the message that
// names a pattern prints as text.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/checks.h"
#include "show/collect.h"
#include "show/program_state.h"
#include "text/shown_safely.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return text;
}

bool ends_with_background(const std::string& name) {
  return name.size() > 4 && upper(name.substr(name.size() - 4)) == ".DEB";
}

// A small deck to match against, made once. Each input runs inside it; the
// fuzzer's own folder is back before libFuzzer writes anything.
int deck_folder = -1;
int own_folder = -1;

void make_deck() {
  const std::string dir = fuzz::scratch_folder("collect-fuzz");
  own_folder = open(".", O_RDONLY | O_DIRECTORY);
  deck_folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  check(own_folder >= 0 && deck_folder >= 0 && fchdir(deck_folder) == 0, "no scratch folder");
  for (const char* name : {"ONE.DEB", "ONE.DET", "two.deb", "two.det", "Three.DEB", "three.Det",
                           "sub/FOUR.DEB", "sub/four.det", "sub/deeper/5.DEB", "A B.DEB"}) {
    const std::string path = name;
    if (const auto slash = path.rfind('/'); slash != std::string::npos) {
      check(mkdir(path.substr(0, path.find('/')).c_str(), 0700) == 0 || errno == EEXIST, "mkdir");
      check(mkdir(path.substr(0, slash).c_str(), 0700) == 0 || errno == EEXIST, "mkdir");
    }
    std::ofstream(path) << "x";
  }
  check(mkdir("folder.DEB", 0700) == 0, "mkdir");
  check(mkfifo("pipe.DEB", 0600) == 0, "mkfifo");
  check(symlink("ONE.DEB", "link.DEB") == 0, "symlink");
  check(symlink("nowhere", "dangling.DEB") == 0, "symlink");
  check(fchdir(own_folder) == 0, "the fuzzer's folder is gone");
}

void check_split(const std::string& pattern) {
  const PathParts p = split_path(pattern);
  check(p.drive + p.directory + p.base + p.extension == pattern, "the split lost or added bytes");
  check(p.drive.empty() || (p.drive.size() == 2 && p.drive[1] == ':'), "a drive of no drive");
  check(p.directory.empty() || is_separator(p.directory.back()),
        "a directory not ended by a separator");
  for (char c : p.base + p.extension) check(!is_separator(c), "a separator in the name");
  check(p.extension.empty() || p.extension[0] == '.', "an extension without its dot");
  check(p.extension.find('.', 1) == std::string::npos, "an extension holding two dots");
}

void check_collect(const std::string& pattern, int already) {
  const std::string search = search_pattern_for(pattern);
  check(search.size() >= 4 && search.compare(search.size() - 4, 4, ".DEB") == 0,
        "a search pattern that is not for backgrounds");
  check(search.find('\\') == std::string::npos, "a backslash in the search pattern");
  ShowList list;
  for (int i = 0; i < already; ++i) list.entries[list.count++] = "earlier";
  const CollectResult result = collect_pattern(pattern, list);
  check(list.count >= already && list.count <= show_list_capacity, "the list overflowed");
  if (search.size() > max_path_length) {
    check(result == CollectResult::too_long && list.count == already, "an overlong search ran");
  }
  const PathParts parts = split_path(search);
  const std::string folder = parts.drive + parts.directory;
  for (int i = already; i < list.count; ++i) {
    const std::string& entry = list.entries[i];
    check(entry.size() <= max_path_length, "a path longer than the host takes");
    struct stat file {};
    check(stat(entry.c_str(), &file) == 0 && S_ISREG(file.st_mode), "a match that is no file");
    const std::string name = entry.substr(entry.rfind('/') + 1);
    check(ends_with_background(name), "a match that is no background");
    check(entry.compare(0, folder.size(), folder) == 0, "a match outside the pattern's folder");
    // In the same folder, its name differing in case at most.
    const std::string text = text_path_for(entry);
    const std::size_t folder_length = entry.size() - name.size();
    check(text.compare(0, folder_length, entry, 0, folder_length) == 0 &&
              upper(text.substr(folder_length)) == upper(name.substr(0, name.size() - 4)) + ".DET",
          "a text path beside no background");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_deck();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  reset_program_state();
  if (size == 0) return 0;
  // A command-line word holds no NUL; the first byte says how full the list
  // already is.
  const int already = data[0] % 4 == 0 ? show_list_capacity - 1 : 0;
  std::string pattern(reinterpret_cast<const char*>(data + 1), size - 1);
  pattern = pattern.substr(0, pattern.find('\0'));
  check_split(pattern);
  check(fchdir(deck_folder) == 0, "the deck is gone");
  check_collect(pattern, already);
  check(fchdir(own_folder) == 0, "the fuzzer's folder is gone");
  const std::string shown = shown_safely(pattern, 60);
  check(fuzz::only_printable(shown) && shown.size() <= 63, "a pattern shown raw or uncut");
  return 0;
}

/*
 * Makes the files of a slide deck on disk for a measurement and removes them again. The directory
 * from make_temp_dir has to exist before the writers are called, as they create files but no
 * directories. deck_pattern then names the backgrounds in it, and remove_tree clears it away at
 * the end.
 */
#include "bench/bench_decks.h"

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace korvel {
namespace {

// A result other than 0 stops nftw, so the first entry that cannot be removed ends the walk.
int remove_entry(const char* path, const struct stat*, int, FTW*) { return remove(path); }

}  // namespace

std::string make_temp_dir(const char* purpose) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && tmp[0] != 0 ? tmp : "/tmp") + "/korvel-" + purpose + "-XXXXXX";
  // mkdtemp replaces the six X in place, so `pattern` then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

void remove_tree(const std::string& dir) {
  // FTW_DEPTH visits the contents before their directory, which must be empty to be removed;
  // FTW_PHYS keeps the walk from following symbolic links out of the tree.
  if (!dir.empty()) nftw(dir.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

bool write_background(const std::string& path, std::uint8_t glyph, std::uint8_t attribute) {
  // The seven header bytes are skipped when read; these are a memory dump's.
  const char header[] = {'\xFD', 0, '\xB8', 0, 0, '\xA0', '\x0F'};
  std::string bytes(header, sizeof header);
  // 2000 cells fill a screen of 80 x 25, giving a file of 7 + 4000 bytes.
  for (int i = 0; i < 2000; ++i) {
    bytes.push_back(static_cast<char>(glyph));
    bytes.push_back(static_cast<char>(attribute));
  }
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

bool write_text(const std::string& path, const TextWindow& w,
                const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  out << w.page_lines << ',' << w.line_width << ',' << w.top_row << ',' << w.left_column << ','
      << w.attribute << ",0,0\r\n";
  for (const std::string& line : lines) out << line << "\r\n";
  return static_cast<bool>(out);
}

std::vector<std::string> numbered_lines(int count, int length) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "L%04d ", i);
    std::string line = number;
    while (static_cast<int>(line.size()) < length) {
      line.push_back(static_cast<char>('a' + (line.size() + static_cast<std::size_t>(i)) % 26));
    }
    line.resize(static_cast<std::size_t>(length));
    lines.push_back(line);
  }
  return lines;
}

std::string deck_pattern(const std::string& dir) { return dir + "/*.DEB"; }

}  // namespace korvel

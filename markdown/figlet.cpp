/*
 * Turns the bytes of a FIGlet font into a map from characters to rows of code page 437 bytes, then
 * sets a title by pushing those rows together. Loading reads a file and hands its bytes to the
 * parser, which goes through them in file order: header, comment lines, fixed glyphs, tagged
 * glyphs. Both halves share one convention: the font's hard blank travels as the byte 0xFF, which
 * counts as ink while glyphs are fitted and becomes a blank at the very end.
 */
#include "markdown/figlet.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "markdown/transliterate.h"
#include "slides/slide_text.h"
#include "text/lines.h"
#include "text/utf8.h"

namespace korvel::markdown {
namespace {

constexpr unsigned char hard_blank_byte = 0xFF;
// The required glyphs: ASCII 32-126, then seven German letters.
constexpr char32_t german[] = {196, 214, 220, 228, 246, 252, 223};

// One glyph row: the end marks taken off, the hard blank marked, the rest
// in code page 437.
std::string glyph_row(std::string_view row, char32_t hard_blank, bool utf8, Transliterator& t) {
  while (!row.empty() && (row.back() == ' ')) row.remove_suffix(1);
  if (!row.empty()) {
    // The end mark is whatever character closes the row, and the last row of a glyph carries it
    // twice, so the whole run of it goes.
    char end_mark = row.back();
    while (!row.empty() && row.back() == end_mark) row.remove_suffix(1);
  }
  std::string out;
  for (std::size_t at = 0; at < row.size();) {
    char32_t code = static_cast<unsigned char>(row[at]);
    std::size_t taken = 1;
    if (utf8) {
      const Utf8Char read = decode_utf8(row.substr(at));
      code = read.valid ? read.code : U'?';
      taken = read.length;
    }
    std::string_view source = row.substr(at, taken);
    at += taken;
    if (code == hard_blank) {
      out += static_cast<char>(hard_blank_byte);
    } else if (utf8) {
      // A cell must stay one byte wide or the glyph's columns would no longer line up, so a
      // character with a longer or empty replacement becomes '#'.
      std::string pc = to_cp437(source, 0, t);
      out += pc.size() == 1 ? pc : std::string("#");
    } else {
      out += code < 0x20 || code > 0x7E ? ' ' : static_cast<char>(code);
    }
  }
  return out;
}

int cells(const std::string& row) { return static_cast<int>(row.size()); }

}  // namespace

std::string figlet_folder() {
  const char* folder = std::getenv("KORVEL_FIGLET_DIR");
  return folder != nullptr && *folder != '\0' ? folder : "/usr/share/figlet";
}

bool parse_figlet(std::string_view bytes, FigletFont& font, std::string& error) {
  std::vector<std::string_view> lines = split_lines(bytes);
  // Six characters are the least that hold the signature and the hard blank read from header[0]
  // below.
  if (lines.empty() || lines[0].size() < 6 ||
      (lines[0].substr(0, 5) != "flf2a" && lines[0].substr(0, 5) != "tlf2a")) {
    error = "not a FIGlet font (no flf2a or tlf2a header)";
    return false;
  }
  const bool utf8 = lines[0][0] == 't';
  std::string_view header = lines[0].substr(5);
  char32_t hard_blank = static_cast<unsigned char>(header[0]);
  std::size_t taken = 1;
  if (utf8) {
    const Utf8Char read = decode_utf8(header);
    hard_blank = read.valid ? read.code : hard_blank;
    taken = read.length;
  }
  std::istringstream numbers{std::string(header.substr(taken))};
  int height = 0, baseline = 0, max_length = 0, old_layout = 0, comment_lines = 0;
  numbers >> height >> baseline >> max_length >> old_layout >> comment_lines;
  // The stream stays good only if all five numbers were read. A negative comment count has to stop
  // here, because it is cast to an unsigned index below.
  if (!numbers || height < 1 || height > 32 || comment_lines < 0) {
    error = "its header does not give a height and the comment lines";
    return false;
  }
  // A bad header leaves the caller's font untouched; from here on it is replaced, and a later
  // failure leaves it partly filled.
  font = FigletFont{};
  font.height = height;
  font.full_width = old_layout < 0;
  Transliterator quiet;
  std::size_t at = 1 + static_cast<std::size_t>(comment_lines);
  // Reads one glyph and moves past it. With fewer than height lines left it changes nothing, and
  // each caller decides whether that is an error.
  auto read_glyph = [&](char32_t code) {
    if (at + static_cast<std::size_t>(height) > lines.size()) return false;
    std::vector<std::string> rows;
    std::size_t widest = 0;
    for (int r = 0; r < height; ++r) {
      rows.push_back(glyph_row(lines[at + static_cast<std::size_t>(r)], hard_blank, utf8, quiet));
      widest = std::max(widest, rows.back().size());
    }
    for (std::string& row : rows) row.resize(widest, ' ');
    font.glyphs[code] = std::move(rows);
    at += static_cast<std::size_t>(height);
    return true;
  };
  for (char32_t code = 32; code <= 126; ++code) {
    if (!read_glyph(code)) {
      error = "it ends before the glyph of '" + std::string(1, static_cast<char>(code)) + "'";
      return false;
    }
  }
  // A font that ends before or among these letters is still accepted.
  for (char32_t code : german) {
    if (!read_glyph(code)) return true;
  }
  // Code-tagged glyphs: a line with the character's number, then its rows.
  while (at < lines.size()) {
    std::string tag(lines[at]);
    char* end = nullptr;
    // Base 0 takes decimal, octal or hexadecimal, so 0x00C4 reads as 196. Text after the number is
    // ignored, and a line without a number ends the font.
    long code = std::strtol(tag.c_str(), &end, 0);
    if (end == tag.c_str()) break;
    ++at;
    // A glyph with an unusable number is stepped over by its height, so that the next tag is still
    // found.
    if (code < 0 || code > 0x10FFFF) {
      at += static_cast<std::size_t>(height);
      continue;
    }
    if (!read_glyph(static_cast<char32_t>(code))) break;
  }
  return true;
}

bool load_figlet(const std::string& name, FigletFont& font, std::string& error) {
  std::string path = figlet_folder() + "/" + name;
  std::vector<std::uint8_t> bytes;
  if (read_file(path.c_str(), 4u << 20, -1, bytes) != FileStatus::ok) {
    error = path + " cannot be read";
    return false;
  }
  if (!parse_figlet(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    font, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

std::vector<std::string> set_in_figlet(const FigletFont& font, std::u32string_view text) {
  std::vector<std::string> rows(static_cast<std::size_t>(font.height));
  for (char32_t c : text) {
    auto found = font.glyphs.find(c);
    if (found == font.glyphs.end()) return {};
    const std::vector<std::string>& glyph = found->second;
    // How far the glyph may move left: over blanks at the end of every row
    // and blanks at the start of the glyph's row, never onto ink.
    int shift = 1 << 20;
    if (font.full_width) shift = 0;
    for (int r = 0; r < font.height && shift > 0; ++r) {
      const std::string& row = rows[static_cast<std::size_t>(r)];
      const std::string& g = glyph[static_cast<std::size_t>(r)];
      int trailing = 0;
      while (trailing < cells(row) &&
             row[row.size() - 1 - static_cast<std::size_t>(trailing)] == ' ')
        ++trailing;
      int leading = 0;
      while (leading < cells(g) && g[static_cast<std::size_t>(leading)] == ' ') ++leading;
      // The tightest row decides: one row may allow 2 + 1 = 3 cells, but if another allows only 1,
      // the glyph moves by 1.
      shift = std::min(shift, trailing + leading);
    }
    std::size_t width = 0;
    for (const std::string& row : rows) width = std::max(width, row.size());
    for (int r = 0; r < font.height; ++r) {
      std::string& row = rows[static_cast<std::size_t>(r)];
      row.resize(width, ' ');
      const std::string& g = glyph[static_cast<std::size_t>(r)];
      // The shift is held to the width already set. For the first glyph that is 0, so it starts at
      // column 0 and keeps its leading blanks.
      std::size_t start = width - std::min<std::size_t>(width, static_cast<std::size_t>(shift));
      for (std::size_t k = 0; k < g.size(); ++k) {
        std::size_t at = start + k;
        if (at < row.size()) {
          // Only ink is copied in the overlap, so a glyph's blanks do not wipe out strokes already
          // there.
          if (g[k] != ' ') row[at] = g[k];
        } else {
          row += g[k];
        }
      }
    }
  }
  // This waits until all glyphs are placed, since plain blanks would let later glyphs slide over
  // them.
  for (std::string& row : rows) {
    for (char& c : row) {
      if (static_cast<unsigned char>(c) == hard_blank_byte) c = ' ';
    }
  }
  return rows;
}

}  // namespace korvel::markdown

/*
 * Turns a canvas into the bytes of an ANSI, raw cell-pair or XBin file. Each writer builds the
 * picture first and passes it to with_sauce last, because the record stores the picture's size and
 * follows it. The Sauce is taken by value, so the type and size filled in here do not reach the
 * caller's copy. The XBin path packs every row on its own: compress_row asks run_of what repeats
 * at a position and picks the kind of run from the answers.
 */
#include "art/writers.h"

#include "art/colour.h"
#include "art/xbin.h"

namespace korvel::art {
namespace {

// Low byte first on any machine, so 80 becomes the bytes 0x50 0x00; bits above the sixteenth are
// dropped.
void append_u16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

std::string with_sauce(std::string body, Sauce& sauce, std::uint8_t data_type,
                       std::uint8_t file_type, const Canvas& canvas) {
  sauce.data_type = data_type;
  sauce.file_type = file_type;
  sauce.tinfo[0] = static_cast<std::uint16_t>(canvas.width);
  sauce.tinfo[1] = static_cast<std::uint16_t>(canvas.height);
  sauce.tinfo[2] = sauce.tinfo[3] = 0;
  // Taken before the record is appended, so the size covers the picture alone.
  sauce.file_size = static_cast<std::uint32_t>(body.size());
  return body + sauce_bytes(sauce);
}

// A full rendition each time, so no state is carried from the cell before.
std::string sgr_for(std::uint8_t attribute) { return sgr_escape(attribute & 15, attribute >> 4); }

std::uint8_t ans_character(std::uint8_t character, int& stand_ins) {
  for (const StandIn& stand_in : ans_stand_ins) {
    if (stand_in.character == character) {
      ++stand_ins;
      return stand_in.written_as;
    }
  }
  return character;
}

// Blanks at the end of a row are left to the reader, which fills them in.
int used_width(const Canvas& canvas, int row) {
  // Trims from the right and stops at the first cell that differs from a default Cell; a row of
  // nothing but default cells gives 0.
  int width = canvas.width;
  while (width > 0 && cell_at(canvas, width - 1, row) == Cell{}) --width;
  return width;
}

// Runs of the row from `at`: identical cells, one character, one attribute.
int run_of(const Canvas& canvas, int row, int at, bool same_character, bool same_attribute) {
  Cell first = cell_at(canvas, at, row);
  int length = 1;
  // 64 is the longest run the counter's six bits can hold, as they store the length less one.
  // Stopping at the canvas width keeps a run from crossing into the next row.
  while (at + length < canvas.width && length < 64) {
    Cell next = cell_at(canvas, at + length, row);
    if (same_character && next.character != first.character) break;
    if (same_attribute && next.attribute != first.attribute) break;
    ++length;
  }
  return length;
}

void compress_row(const Canvas& canvas, int row, std::string& out) {
  for (int at = 0; at < canvas.width;) {
    Cell first = cell_at(canvas, at, row);
    int same = run_of(canvas, row, at, true, true);
    int characters = run_of(canvas, row, at, true, false);
    int attributes = run_of(canvas, row, at, false, true);
    // Identical cells take three bytes however many there are, against two bytes per cell as
    // pairs, so this is tried first and from two cells on.
    if (same >= 2) {
      out += static_cast<char>(xbin_same_cell | (same - 1));
      out += static_cast<char>(first.character), out += static_cast<char>(first.attribute);
      at += same;
    } else if (attributes >= 3 || characters >= 3) {
      // Three characters in one attribute take the counter 0x82, the attribute and the three
      // characters: five bytes instead of seven as pairs. The longer of the two runs wins, and a
      // tie goes to the shared attribute.
      bool by_attribute = attributes >= characters;
      int length = by_attribute ? attributes : characters;
      out += static_cast<char>((by_attribute ? xbin_same_attribute : xbin_same_character) |
                               (length - 1));
      out += static_cast<char>(by_attribute ? first.attribute : first.character);
      for (int i = 0; i < length; ++i) {
        Cell cell = cell_at(canvas, at + i, row);
        out += static_cast<char>(by_attribute ? cell.character : cell.attribute);
      }
      at += length;
    } else {
      int length = 1;
      // Pairs are collected until a cell where one of the runs above could start, so these limits
      // must match the 2 and 3 tested there. The first cell is taken without a test, which
      // guarantees that the outer loop moves on.
      while (at + length < canvas.width && length < 64 &&
             run_of(canvas, row, at + length, true, true) < 2 &&
             run_of(canvas, row, at + length, false, true) < 3 &&
             run_of(canvas, row, at + length, true, false) < 3)
        ++length;
      out += static_cast<char>(xbin_pairs | (length - 1));
      for (int i = 0; i < length; ++i) {
        Cell cell = cell_at(canvas, at + i, row);
        out += static_cast<char>(cell.character), out += static_cast<char>(cell.attribute);
      }
      at += length;
    }
  }
}

}  // namespace

std::string write_ans(const Canvas& canvas, Sauce sauce, int& stand_ins) {
  stand_ins = 0;
  std::string out = "\x1B[0m";
  // The attribute the opening reset leaves, light grey on black, so leading cells in 0x07 need no
  // escape. It is carried over line ends too, since those do not change the colour.
  std::uint8_t current = 0x07;
  for (int row = 0; row < canvas.height; ++row) {
    int width = used_width(canvas, row);
    for (int column = 0; column < width; ++column) {
      Cell cell = cell_at(canvas, column, row);
      if (cell.attribute != current) out += sgr_for(cell.attribute);
      current = cell.attribute;
      out += static_cast<char>(ans_character(cell.character, stand_ins));
    }
    // A full row needs no line end: the next byte starts the next row.
    if (width < canvas.width) out += "\r\n";
  }
  out += "\x1B[0m";
  return with_sauce(out, sauce, sauce_character, sauce_ansi, canvas);
}

std::string write_bin(const Canvas& canvas, Sauce sauce) {
  std::string out;
  out.reserve(canvas.cells.size() * 2);
  for (const Cell& cell : canvas.cells) {
    out += static_cast<char>(cell.character);
    out += static_cast<char>(cell.attribute);
  }
  // The file type byte carries half the width: 160 columns are stored as 80.
  return with_sauce(out, sauce, sauce_binary_text, static_cast<std::uint8_t>(canvas.width / 2),
                    canvas);
}

std::string write_xbin(const Canvas& canvas, Sauce sauce) {
  std::string out = "XBIN\x1A";
  append_u16(out, static_cast<unsigned>(canvas.width));
  append_u16(out, static_cast<unsigned>(canvas.height));
  // The font height, byte 9 of the header. With the five-byte mark, the two sizes and the flags
  // after it, the header comes to the eleven bytes of xbin_header_size.
  out += static_cast<char>(16);
  out +=
      static_cast<char>(xbin_compressed | (sauce.flags & sauce_ice_colours ? xbin_non_blink : 0));
  // Neither the palette nor the font flag is set, so the cells follow the header directly.
  for (int row = 0; row < canvas.height; ++row) compress_row(canvas, row, out);
  return with_sauce(out, sauce, sauce_xbin, 0, canvas);
}

}  // namespace korvel::art

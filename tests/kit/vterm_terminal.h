// libvterm, a terminal emulator of its own, as the tests, the fuzz targets
// and the benchmarks drive it: bytes in, cells out, and the answers it gives
// to status requests kept for the caller. One wrapper, so every check reads
// cells and colours the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace korvel::test {

struct VtermTerminal {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  int rows = 0;
  int columns = 0;
  std::string answers;  // what the terminal said back, not yet taken
};

// A terminal of that size, reset, UTF-8 unless told, with its alternate
// screen. Any terminal the struct held is closed first.
void open_vterm(VtermTerminal& t, int rows, int columns, bool utf8 = true);
void close_vterm(VtermTerminal& t);

// The 16 colours of SGR 30-37 and 90-97 set to the VGA's (the tests' own
// table in tests/kit/vga_palette.h), as a terminal set to the PC palette.
void use_vga_palette(VtermTerminal& t);

void feed_vterm(VtermTerminal& t, std::string_view bytes);

// A cell as shown, from 0. A colour is 0xRRGGBB when the terminal was sent
// 24 bits, else 0x1000000 plus the palette index it was sent; rgb is what
// that shows as, the palette looked up.
struct VtermCell {
  char32_t glyph = U' ';  // a cell never written is a blank
  int fg = 0;
  int bg = 0;
  int fg_rgb = 0;
  int bg_rgb = 0;
  bool reverse = false;
};
VtermCell vterm_cell(const VtermTerminal& t, int row, int column);

inline constexpr int vterm_indexed = 0x1000000;

}  // namespace korvel::test

// Turns what the terminal shows into the next PC screen: the bytes of one
// frame, sending only the cells that changed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/color_depth.h"
#include "platform/pc.h"
#include "screen/drawn_cell.h"
#include "terminal_codec/ascii_glyphs.h"

namespace korvel {

// What the host found out about the terminal, passed in so that frames can
// be computed without one.
struct PresenterCaps {
  ColorDepth depth = ColorDepth::truecolor;  // never automatic here
  int columns = 80;                          // the terminal's size
  int rows = 25;
  GlyphCaps glyphs;  // UTF-8 unless glyphs.ascii
};

// The PC screen as it should look at one moment.
struct PcFrame {
  Screen screen;          // its cells, and what bit 7 does there
  int cursor_column = 1;  // from 1
  int cursor_row = 1;
  bool cursor_visible = false;
  bool blink_on = true;  // blink phase: false hides the glyphs of bit-7 cells
  int bells = 0;         // bells asked for since the last frame; one BEL rings for them all
  bool operator==(const PcFrame& other) const;  // one memcmp for the cells
};

// What the terminal shows, as far as the frames sent so far tell. A default
// one knows nothing, and the next frame repaints everything.
struct TerminalView {
  bool known = false;
  int columns = 0;  // the size the cells were drawn for
  int rows = 0;
  DrawnCell cells[screen_cells];
  int pen_fg = -1;  // PC colours of the current SGR, -1 unknown
  int pen_bg = -1;
  int cursor_x = -1;  // terminal position from 0, -1 unknown
  int cursor_y = -1;
  int cursor_shown = -1;  // DECTCEM: 1 shown, 0 hidden, -1 unknown
  int alternate = -1;     // alternate character set: 1 on, 0 off, -1 unknown
};

// True when the frame has glyphs that the blink phase shows and hides.
bool frame_blinks(const PcFrame& frame);

// The bytes that turn the terminal from view into next, in out (emptied
// first; empty when nothing changes). view is advanced to what the terminal
// shows once the bytes are written; a caller that fails to write them resets
// view instead.
void new_frame(TerminalView& view, const PcFrame& next, const PresenterCaps& caps,
               std::string& out);

// Text for the user's own screen after the show: the PC's bytes as glyphs in
// the colours of a console attribute, CR, LF, BEL and backspace kept as
// controls, SGR 0 after. With colour false no SGR is sent at all.
// In ASCII the text ends with the alternate set off.
void encode_console_text(const char* bytes, std::size_t count, std::uint8_t attribute, bool colour,
                         ColorDepth depth, std::string& out, const GlyphCaps& glyphs = {});

}  // namespace korvel

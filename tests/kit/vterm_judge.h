// A real terminal emulator (libvterm) as the judge of the presenter: it is
// fed the bytes of every frame and must then show the cells the PC screen
// holds, glyph and colour. What libvterm does not report (drawing past the
// edge, scrolling, stray controls) the terminal model of tests/terminal_codec/
// catches.
#pragma once

#include <cstdint>
#include <string>

#include "terminal_codec/presenter.h"
#include "tests/kit/terminal_model.h"
#include "tests/kit/vterm_terminal.h"

namespace korvel::test {

struct VtermJudge {
  korvel::test::VtermTerminal terminal;
  korvel::PresenterCaps caps;
  korvel::TerminalView view;
  korvel::test::TerminalModel model;  // fed the same bytes, for what libvterm does not report
  std::string out;
  int frames = 0;  // frames that sent any bytes

  explicit VtermJudge(const korvel::PresenterCaps& presenter_caps);
  ~VtermJudge();
  VtermJudge(const VtermJudge&) = delete;
  VtermJudge& operator=(const VtermJudge&) = delete;

  // Presents the frame and feeds its bytes to the emulator and the model.
  // Returns "" when every cell shows as the frame says and the model saw
  // nothing a terminal would garble, else the first cell that does not show
  // right or the model's first fault.
  std::string present(const korvel::PcFrame& frame);
};

// The caps of an xterm-like terminal that is not UTF-8: line drawing
// through DEC special graphics, as xterm's terminfo entry gives it.
korvel::GlyphCaps xterm_ascii_glyphs();

}  // namespace korvel::test

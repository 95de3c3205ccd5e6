// The terminal model the presenter tests and the whole-program benchmark
// watch the screen through: bytes arriving in pieces, as from a
// pseudo-terminal, must leave the grid they leave whole.
#include "tests/kit/terminal_model.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal_codec/ascii_glyphs.h"
#include "terminal_codec/presenter.h"

namespace korvel::test {
namespace {

using test::TerminalModel;

PcFrame varied_frame() {
  PcFrame frame;
  for (int i = 0; i < screen_cells; ++i) {
    frame.screen.cells[2 * i] = static_cast<std::uint8_t>(i * 7 + 3);
    frame.screen.cells[2 * i + 1] = static_cast<std::uint8_t>(i * 13 + i / 80);
  }
  return frame;
}

std::string frame_bytes(const GlyphCaps& glyphs) {
  PresenterCaps caps{ColorDepth::truecolor, 80, 25, glyphs};
  TerminalView view;
  std::string out;
  new_frame(view, varied_frame(), caps, out);
  return out;
}

GlyphCaps line_drawing_caps() {
  return ascii_glyph_caps("\x1b(0", "\x1b(B", "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
}

TEST(TerminalModel, BytesInPiecesLeaveTheGridTheyLeaveWhole) {
  for (const GlyphCaps& glyphs : {GlyphCaps{}, line_drawing_caps()}) {
    const std::string bytes = frame_bytes(glyphs);
    TerminalModel whole(80, 25);
    whole.feed(bytes);
    ASSERT_TRUE(whole.faults.empty()) << whole.faults.front();
    for (std::size_t piece : {1u, 2u, 7u}) {
      TerminalModel streamed(80, 25);
      streamed.streaming = true;
      for (std::size_t at = 0; at < bytes.size(); at += piece) {
        streamed.feed(std::string_view(bytes).substr(at, piece));
      }
      EXPECT_TRUE(streamed.faults.empty()) << piece << ": " << streamed.faults.front();
      EXPECT_TRUE(streamed.pending.empty()) << piece;
      EXPECT_EQ(streamed.grid, whole.grid) << "pieces of " << piece << " bytes";
      EXPECT_EQ(streamed.updates, 1) << piece;
    }
  }
}

TEST(TerminalModel, LineDrawingSetShowsItsGlyphs) {
  TerminalModel model(10, 1);
  model.feed("\x1b(0lqk\x1b(Bq");
  EXPECT_EQ(test::utf8_of(model.at(0, 0).glyph) + test::utf8_of(model.at(1, 0).glyph) +
                test::utf8_of(model.at(2, 0).glyph) + test::utf8_of(model.at(3, 0).glyph),
            "┌─┐q");
  EXPECT_TRUE(model.faults.empty());
}

// What a whole frame must never end in, and what the erasing sequences
// leave.
TEST(TerminalModel, CutOffSequencesAreFaultsUnlessStreaming) {
  for (const char* cut : {"\x1b[3", "\x1b", "\x1b(", "\xe2\x94"}) {
    TerminalModel model(10, 2);
    model.feed(cut);
    EXPECT_EQ(model.faults.size(), 1u) << "cut " << testing::PrintToString(cut);
    TerminalModel streamed(10, 2);
    streamed.streaming = true;
    streamed.feed(cut);
    EXPECT_TRUE(streamed.faults.empty());
    EXPECT_EQ(streamed.pending, cut);
  }
}

TEST(TerminalModel, ErasesAndRepeats) {
  struct Case {
    const char* bytes;
    const char* row;
  };
  const Case cases[] = {
      {"abcdef\x1b[1;3H\x1b[K", "ab        "},  {"abcdef\x1b[1;3H\x1b[1K", "   def    "},
      {"abcdef\x1b[1;2H\x1b[2X", "a  def    "}, {"ab\x1b[3b", "abbbb     "},
      {"abcdef\x1b[1;3H\x1b[J", "ab        "},
  };
  for (const Case& c : cases) {
    TerminalModel model(10, 2);
    model.feed(c.bytes);
    EXPECT_EQ(test::row_text(model, 0, 0, 10), c.row) << testing::PrintToString(c.bytes);
    EXPECT_TRUE(model.faults.empty()) << model.faults.front();
  }
}

// What a program sends on its way out: the end of an update that may not
// be open, then the main screen back, as it was, with its cursor.
TEST(TerminalModel, TheWayOutShowsTheMainScreenAgainAndIgnoresAnEndOutsideAnUpdate) {
  TerminalModel model(10, 2);
  model.feed("main\x1b[?1049h\x1b[?2026hother\x1b[?2026l");
  EXPECT_EQ(test::row_text(model, 0, 0, 10), "    other ");
  model.feed("\x1b[?2026l\x1b[?1049l!");
  EXPECT_EQ(model.sync_depth, 0) << "an end outside an update opens nothing";
  EXPECT_EQ(model.updates, 1);
  EXPECT_EQ(test::row_text(model, 0, 0, 10), "main!     ");
}

}  // namespace
}  // namespace korvel::test

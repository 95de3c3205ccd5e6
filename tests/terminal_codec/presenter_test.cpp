/*
 * Draws PC screens through the presenter into a model terminal and checks that the model ends up
 * showing what the PC would. A Rig ties the two together: new_frame turns a PcFrame into bytes,
 * with the view as its memory of the terminal, and the model runs those bytes. View and model must
 * go through the same frames, since later output holds only changes. expect_screen works out each
 * visible cell from the PC's character and attribute bytes, and other checks limit the bytes sent.
 * The later tests replay random edits, pushes and shifts to exercise the cursor shortcuts and the
 * terminal's own moves.
 */
#include "terminal_codec/presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "screen/cp437.h"
#include "tests/kit/terminal_model.h"

namespace korvel::test {
namespace {

using test::ModelCell;
using test::TerminalModel;

// Indexed by the PC's colour number, in which 1 is blue, 2 green, 4 red and 8 bright. Entry 6 is
// brown, with half the green that a plain mix would have.
constexpr int vga[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Column and row count from 1 and are not checked. Each cell is a character byte followed by its
// attribute: column 40, row 12 is cell 11 * 80 + 39 = 919, at bytes 1838 and 1839.
void put(PcFrame& f, int column, int row, std::uint8_t ch, std::uint8_t attr) {
  int i = (row - 1) * screen_columns + (column - 1);
  f.screen.cells[2 * i] = ch;
  f.screen.cells[2 * i + 1] = attr;
}

void put_text(PcFrame& f, int column, int row, const char* text, std::uint8_t attr) {
  for (int k = 0; text[k] != 0; ++k)
    put(f, column + k, row, static_cast<std::uint8_t>(text[k]), attr);
}

PcFrame filled(std::uint8_t ch, std::uint8_t attr) {
  PcFrame f;
  for (int r = 1; r <= screen_rows; ++r) {
    for (int c = 1; c <= screen_columns; ++c) put(f, c, r, ch, attr);
  }
  return f;
}

// A screen with something different in nearly every cell.
PcFrame busy_screen() {
  // The factor 7 is odd, so the characters run through all 256 values before repeating. The cell
  // one row below differs by 48 in its character and by 17 in its attribute, so a row drawn in the
  // wrong place shows up.
  PcFrame f;
  for (int i = 0; i < screen_cells; ++i) {
    f.screen.cells[2 * i] = static_cast<std::uint8_t>(i * 7);
    f.screen.cells[2 * i + 1] = static_cast<std::uint8_t>(i * 13 + i / 80);
  }
  return f;
}

// Bit 7 means a bright background in mode 0 and blinking in mode 1. Attribute 0x9E is yellow on
// 0x5555FF in mode 0, but on 0x0000AA in mode 1, where the glyph turns into a space during the off
// phase and the background stays.
ModelCell expected_cell(std::uint8_t ch, std::uint8_t attr, int blink_mode, bool blink_on) {
  bool bit7 = (attr & 0x80) != 0;
  char32_t glyph = bit7 && blink_mode == 1 && !blink_on ? U' ' : cp437_code_point(ch);
  int bg = (attr >> 4) & 7;
  if (bit7 && blink_mode == 0) bg |= 8;
  return {glyph, vga[attr & 15], vga[bg]};
}

// One simulated terminal with the presenter's record of it. The out string is reused, so new_frame
// has to start it afresh for the returned size to be this frame's alone.
struct Rig {
  PresenterCaps caps;
  TerminalView view;
  TerminalModel model;
  std::string out;

  explicit Rig(int columns = 80, int rows = 25, ColorDepth depth = ColorDepth::truecolor)
      : caps{depth, columns, rows, {}}, model(columns, rows) {}

  std::size_t present(const PcFrame& f) {
    // Must come before the feed, so that touched tells which cells this frame alone wrote.
    model.clear_touched();
    new_frame(view, f, caps, out);
    model.feed(out);
    return out.size();
  }
};

// An odd spare column falls on the right: 100 columns give an offset of 10, 81 give 0. The max
// keeps a terminal narrower than 80 at 0, where the screen is cropped on the right instead of
// centred.
int x_offset(const Rig& rig) { return std::max(0, (rig.caps.columns - 80) / 2); }
int y_offset(const Rig& rig) { return std::max(0, (rig.caps.rows - 25) / 2); }

// Every visible cell as the PC shows it; a blank's foreground is invisible.
void expect_screen(const Rig& rig, const PcFrame& f) {
  // A failed ASSERT leaves only this function, so callers that loop wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop at the first bad frame.
  ASSERT_TRUE(rig.model.faults.empty()) << rig.model.faults.front();
  int columns = std::min(rig.caps.columns, 80);
  int rows = std::min(rig.caps.rows, 25);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      int i = r * 80 + c;
      ModelCell want = expected_cell(f.screen.cells[2 * i], f.screen.cells[2 * i + 1],
                                     f.screen.blink_mode, f.blink_on);
      ModelCell got = rig.model.at(x_offset(rig) + c, y_offset(rig) + r);
      // This excuses U' ' alone; byte 0xFF shows as U+00A0, and its foreground is still compared.
      if (want.glyph == U' ') want.fg = got.fg;
      ASSERT_EQ(got, want) << "column " << c + 1 << " row " << r + 1;
    }
  }
}

// Outside the centred screen the terminal must keep its own blank.
void expect_blank_margins(const Rig& rig) {
  for (int y = 0; y < rig.caps.rows; ++y) {
    for (int x = 0; x < rig.caps.columns; ++x) {
      bool inside = x >= x_offset(rig) && x < x_offset(rig) + 80 && y >= y_offset(rig) &&
                    y < y_offset(rig) + 25;
      if (!inside) {
        // A default ModelCell has the terminal's default colours, so a margin painted in PC black
        // would fail as well.
        ASSERT_EQ(rig.model.at(x, y), ModelCell{}) << "margin at " << x << ", " << y;
      }
    }
  }
}

int changed_cells(const Rig& rig) {
  return static_cast<int>(std::count(rig.model.touched.begin(), rig.model.touched.end(), true));
}

TEST(Presenter, FullPaintShowsEveryCellInsideOneSynchronizedFrame) {
  Rig rig;
  PcFrame f = busy_screen();
  rig.present(f);
  expect_screen(rig, f);
  // rfind with position 0 can match only at the start, which makes this a test for the prefix.
  EXPECT_EQ(rig.out.rfind("\x1b[?2026h", 0), 0u);
  EXPECT_TRUE(rig.out.ends_with("\x1b[?2026l"));
  EXPECT_EQ(rig.model.sync_depth, 0);
}

TEST(Presenter, UnchangedScreenSendsNothing) {
  Rig rig;
  PcFrame f = busy_screen();
  rig.present(f);
  EXPECT_EQ(rig.present(f), 0u);
}

// The cell held 0x21 with attribute 0xB6, so glyph and both colours change. An absolute move takes
// 8 bytes, the two truecolor values 31 and the glyph 1, 40 in all; the limit leaves no room for a
// second such colour change.
TEST(Presenter, OneChangedCellSendsFewBytes) {
  Rig rig;
  PcFrame f = busy_screen();
  rig.present(f);
  put(f, 40, 12, 'Z', 0x4E);
  EXPECT_LT(rig.present(f), 48u);
  expect_screen(rig, f);
  EXPECT_EQ(changed_cells(rig), 1);
  EXPECT_EQ(rig.out.find("\x1b[?2026"), std::string::npos) << "a small frame needs no brackets";
}

// A column changed in every row: one absolute move, then a line feed and a
// backspace per cell.
TEST(Presenter, ChangesDownAColumnAreReachedCheaply) {
  Rig rig(80, 25, ColorDepth::basic16);
  PcFrame f = filled(0xB1, 0x1E);
  rig.present(f);
  for (int r = 1; r <= 25; ++r) put(f, 41, r, 0xDB, 0x1E);
  // Each glyph is 3 bytes of UTF-8 and each step down 2, the backspace undoing the column the
  // glyph advanced. With a 7-byte move to 1;41 and 24 steps that makes 130 bytes, within the limit
  // of 133; the attribute stays the same, so no colours are needed.
  EXPECT_LE(rig.present(f), 25u * (3 + 2) + 8);
  expect_screen(rig, f);
}

TEST(Presenter, ShortGapsOnARowAreBridgedCheaply) {
  Rig rig;
  PcFrame f = filled(' ', 0x17);
  rig.present(f);
  put_text(f, 10, 5, "a", 0x17);
  put_text(f, 13, 5, "b", 0x17);
  put_text(f, 70, 5, "c", 0x17);
  put_text(f, 1, 6, "d", 0x17);
  EXPECT_LT(rig.present(f), 60u);
  expect_screen(rig, f);
  // None of the letters written is an H or an m, so these bytes can be counted as the ends of
  // cursor moves and colour changes.
  EXPECT_EQ(std::count(rig.out.begin(), rig.out.end(), 'H'), 1) << "one absolute move only";
  EXPECT_EQ(std::count(rig.out.begin(), rig.out.end(), 'm'), 1) << "one colour change only";
}

struct BlinkCase {
  int blink_mode;
  bool blink_on;
};

class PresenterBlink : public ::testing::TestWithParam<BlinkCase> {};

TEST_P(PresenterBlink, BitSevenCellsFollowTheModeAndPhase) {
  Rig rig;
  PcFrame f = filled(' ', 0x07);
  put_text(f, 1, 1, "BLINK", 0x9E);  // yellow on blue, bit 7
  put_text(f, 1, 2, "PLAIN", 0x1E);
  // Background 4 with bit 7 is 0xFF5555 in mode 0 and 0xAA0000 in mode 1, whatever the phase.
  put(f, 7, 1, ' ', 0xC0);  // a blank with bit 7 only shows its background
  f.screen.blink_mode = GetParam().blink_mode;
  f.blink_on = GetParam().blink_on;
  rig.present(f);
  expect_screen(rig, f);
}

INSTANTIATE_TEST_SUITE_P(AllModes, PresenterBlink,
                         ::testing::Values(BlinkCase{0, true}, BlinkCase{0, false},
                                           BlinkCase{1, true}, BlinkCase{1, false}));

TEST(Presenter, SwitchingBlinkPhaseOrModeRepaintsOnlyBitSevenCells) {
  Rig rig;
  PcFrame f = busy_screen();
  rig.present(f);
  // The step from {0, true} to {0, false} flips the phase where it has no visible effect, and the
  // last step changes mode and phase together.
  BlinkCase steps[] = {{1, false}, {1, true}, {0, true}, {0, false}, {1, false}, {0, true}};
  for (const BlinkCase& step : steps) {
    f.screen.blink_mode = step.blink_mode;
    f.blink_on = step.blink_on;
    rig.present(f);
    expect_screen(rig, f);
    for (int i = 0; i < screen_cells; ++i) {
      // At 80 x 25 there are no margins, so an index into the model's cells is also the index of
      // the PC cell. That the needed cells were repainted is left to expect_screen.
      if (rig.model.touched[static_cast<std::size_t>(i)]) {
        EXPECT_TRUE(f.screen.cells[2 * i + 1] & 0x80) << "cell " << i << " repainted";
      }
    }
  }
  // The last step left mode 0, so false is expected here although many cells have bit 7 set.
  EXPECT_EQ(frame_blinks(f), f.screen.blink_mode == 1);
}

TEST(Presenter, AllCharacterBytesBecomeGlyphsNeverControls) {
  Rig rig;
  PcFrame f = filled(' ', 0x07);
  // Lays the bytes out 64 to a row: 0x9B, which is 155, goes to column 28 of row 3, and at(27, 2)
  // reads it back counting from 0.
  for (int b = 0; b < 256; ++b) put(f, 1 + b % 64, 1 + b / 64, static_cast<std::uint8_t>(b), 0x07);
  rig.present(f);
  expect_screen(rig, f);  // the model reports any C0, C1 or DEL shown
  // expect_screen takes its glyphs from cp437_code_point, so it cannot notice a wrong entry there;
  // these are spelt out independently.
  struct Known {
    int byte;
    char32_t glyph;
  } known[] = {{0x00, U' '},      {0x01, U'\u263A'}, {0x02, U'\u263B'}, {0x07, U'\u2022'},
               {0x0A, U'\u25D9'}, {0x0D, U'\u266A'}, {0x18, U'\u2191'}, {0x19, U'\u2193'},
               {0x1B, U'\u2190'}, {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9B, U'\u00A2'},
               {0xB3, U'\u2502'}, {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'},
               {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'}};
  for (const Known& k : known) {
    EXPECT_EQ(rig.model.at(k.byte % 64, k.byte / 64).glyph, k.glyph) << "byte " << k.byte;
  }
}

struct SizeCase {
  int columns;
  int rows;
};

class PresenterSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PresenterSize, ScreenIsCentredOrCroppedWithoutGarbling) {
  Rig rig(GetParam().columns, GetParam().rows);
  PcFrame f = busy_screen();
  f.cursor_visible = true;
  f.cursor_column = 3;
  f.cursor_row = 2;
  rig.present(f);
  expect_screen(rig, f);
  EXPECT_TRUE(rig.model.cursor_visible);
  // The frame counts the cursor from 1 and the model from 0: column 3, row 2 on a 100 x 30
  // terminal lands at x = 12, y = 3.
  EXPECT_EQ(rig.model.x, x_offset(rig) + 2);
  EXPECT_EQ(rig.model.y, y_offset(rig) + 1);
  expect_blank_margins(rig);
}

// 81 x 26 leaves a single spare column and row, and 120 x 12 has side margins while its rows are
// cropped.
INSTANTIATE_TEST_SUITE_P(Sizes, PresenterSize,
                         ::testing::Values(SizeCase{80, 25}, SizeCase{100, 30}, SizeCase{40, 10},
                                           SizeCase{81, 26}, SizeCase{120, 12}));

TEST(Presenter, ResizedTerminalIsRepaintedWhole) {
  Rig rig(40, 10);
  PcFrame f = busy_screen();
  rig.present(f);
  Rig bigger(100, 30);
  // The view remembers a painted 40 x 10 terminal, but the new model is blank. The presenter has
  // to notice the changed size in caps; sending only differences would leave cells unpainted.
  bigger.view = rig.view;
  bigger.present(f);
  expect_screen(bigger, f);
}

TEST(Presenter, CursorOutsideTheShownPartIsHidden) {
  Rig rig(40, 10);
  PcFrame f = filled(' ', 0x07);
  f.cursor_visible = true;
  f.cursor_column = 50;
  rig.present(f);
  EXPECT_FALSE(rig.model.cursor_visible);
  f.cursor_column = 5;
  rig.present(f);
  EXPECT_TRUE(rig.model.cursor_visible);
  EXPECT_EQ(rig.model.x, 4);
  f.cursor_visible = false;
  rig.present(f);
  EXPECT_FALSE(rig.model.cursor_visible);
}

TEST(Presenter, BellRingsOncePerFrameEvenWithoutChanges) {
  Rig rig;
  PcFrame f = filled(' ', 0x07);
  rig.present(f);
  f.bells = 2;
  rig.present(f);
  EXPECT_EQ(rig.model.bells, 1);
  // Two bells become one BEL byte, with no brackets, colours or cursor moves around it.
  EXPECT_EQ(rig.out, "\a");
}

class PresenterDepth : public ::testing::TestWithParam<ColorDepth> {};

// Squared distance over the three channels, so limits are given as squares too.
int distance(int a, int b) {
  int dr = (a >> 16) - (b >> 16);
  int dg = (a >> 8 & 255) - (b >> 8 & 255);
  int db = (a & 255) - (b & 255);
  return dr * dr + dg * dg + db * db;
}

TEST_P(PresenterDepth, EachPcColourIsShownInTheDepthAsked) {
  Rig rig(80, 25, GetParam());
  PcFrame f = filled(' ', 0x07);
  for (int c = 0; c < 16; ++c) put(f, 1 + c, 1, 'x', static_cast<std::uint8_t>(c));
  for (int c = 0; c < 8; ++c) put(f, 1 + c, 2, ' ', static_cast<std::uint8_t>(c << 4));
  f.screen.blink_mode = 0;
  // Backgrounds 8 to 15 need bit 7, which is why blink_mode is 0 above. The shift binds before the
  // or: c = 3 gives 0xB0, background 11, in column 12.
  for (int c = 0; c < 8; ++c) put(f, 9 + c, 2, ' ', static_cast<std::uint8_t>(0x80 | c << 4));
  rig.present(f);
  ASSERT_TRUE(rig.model.faults.empty());
  bool exact = GetParam() != ColorDepth::palette256;
  for (int c = 0; c < 16; ++c) {
    int fg = rig.model.at(c, 0).fg;
    int bg = rig.model.at(c, 1).bg;
    // The 256-colour palette lacks exact matches, so each channel may be off by about 30; the
    // other two depths must give the exact colours.
    int limit = exact ? 0 : 3 * 30 * 30;
    EXPECT_LE(distance(fg, vga[c]), limit) << "foreground " << c;
    EXPECT_LE(distance(bg, vga[c]), limit) << "background " << c;
    // The limit alone would let red and brown share one colour, as they differ by only 85 in green
    // and a value halfway is within 30 * 30 * 3 of both.
    for (int d = 0; d < c; ++d) EXPECT_NE(fg, rig.model.at(d, 0).fg) << c << " and " << d;
  }
  bool sends_rgb = rig.out.find("38;2;") != std::string::npos;
  bool sends_256 = rig.out.find("38;5;") != std::string::npos;
  EXPECT_EQ(sends_rgb, GetParam() == ColorDepth::truecolor);
  EXPECT_EQ(sends_256, GetParam() == ColorDepth::palette256);
}

INSTANTIATE_TEST_SUITE_P(Depths, PresenterDepth,
                         ::testing::Values(ColorDepth::truecolor, ColorDepth::palette256,
                                           ColorDepth::basic16));

// Many small frames in a row: the terminal must always end up showing the
// latest screen, whatever shortcuts the cursor took on the way.
TEST_P(PresenterSize, RandomEditsStayInStepWithTheScreen) {
  Rig rig(GetParam().columns, GetParam().rows, ColorDepth::basic16);
  // A fixed seed makes a failing frame number repeatable.
  std::mt19937 random(12345);
  PcFrame f = filled(' ', 0x07);
  for (int frame = 0; frame < 300; ++frame) {
    int edits = static_cast<int>(random() % 40);
    for (int e = 0; e < edits; ++e) {
      int i = static_cast<int>(random() % screen_cells);
      int run = static_cast<int>(random() % 6);
      for (int k = i; k < std::min(i + run, screen_cells); ++k) {
        // Frequent spaces and 0x07 attributes create blanks and neighbours of equal colour, beside
        // cells that differ in everything.
        f.screen.cells[2 * k] = static_cast<std::uint8_t>(random() % 4 == 0 ? ' ' : random());
        f.screen.cells[2 * k + 1] = static_cast<std::uint8_t>(random() % 3 == 0 ? 0x07 : random());
      }
    }
    f.screen.blink_mode = random() % 8 == 0 ? 1 - f.screen.blink_mode : f.screen.blink_mode;
    f.blink_on = random() % 3 == 0 ? !f.blink_on : f.blink_on;
    f.cursor_visible = random() % 2 == 0;
    f.cursor_column = 1 + static_cast<int>(random() % 80);
    f.cursor_row = 1 + static_cast<int>(random() % 25);
    rig.present(f);
    ASSERT_NO_FATAL_FAILURE(expect_screen(rig, f)) << "frame " << frame;
  }
}

// The frames of content pushed out of the screen, one line down or one
// column left a frame, while the new screen stands still behind it.
PcFrame pushed_down(const PcFrame& old, const PcFrame& image, int steps) {
  // Step k moves rows k to 23 down by one and then fills row k from the image. After 3 steps rows
  // 0 to 2 are the image's and row 3 holds old row 0. The ranges overlap, hence memmove; steps may
  // be 0 to 25, and the last one moves nothing.
  PcFrame f = old;
  for (int k = 0; k < steps; ++k) {
    std::memmove(f.screen.cells.data() + (k + 1) * 160, f.screen.cells.data() + k * 160,
                 static_cast<std::size_t>(24 - k) * 160);
    std::memcpy(f.screen.cells.data() + k * 160, image.screen.cells.data() + k * 160, 160);
  }
  return f;
}

PcFrame pushed_left(const PcFrame& old, const PcFrame& image, int steps) {
  PcFrame f = old;
  for (int k = 0; k < steps; ++k) {
    for (int r = 0; r < 25; ++r) {
      // Step k moves columns 1 to 79 - k one to the left and fills column 79 - k from the image,
      // so after 3 steps the last three columns are new and column 0 shows old column 3.
      std::uint8_t* row = f.screen.cells.data() + r * 160;
      std::memmove(row, row + 2, static_cast<std::size_t>(79 - k) * 2);
      std::memcpy(row + (79 - k) * 2, image.screen.cells.data() + r * 160 + (79 - k) * 2, 2);
    }
  }
  return f;
}

enum class Push { down, left };

struct PushCase {
  Push push;
  int columns;
  int rows;
};

class PresenterPush : public ::testing::TestWithParam<PushCase> {};

// The terminal moves the pushed content itself: every frame shows the right
// screen, the margins stay blank, and at full size the whole push costs less
// than one byte per changed cell.
TEST_P(PresenterPush, PushedContentIsMovedByTheTerminal) {
  const PushCase c = GetParam();
  Rig rig(c.columns, c.rows, ColorDepth::basic16);
  PcFrame old = busy_screen();
  PcFrame image = filled(0xB2, 0x2E);
  // A mark in every seventh cell shifts from row to row, since 80 is no multiple of 7, so the
  // still image cannot be moved along unnoticed.
  for (int i = 0; i < screen_cells; i += 7) image.screen.cells[2 * i] = 0xDB;
  rig.present(old);
  std::size_t bytes = 0;
  int changed = 0;
  const int steps = c.push == Push::down ? 25 : 80;
  for (int k = 1; k <= steps; ++k) {
    PcFrame f = c.push == Push::down ? pushed_down(old, image, k) : pushed_left(old, image, k);
    bytes += rig.present(f);
    PcFrame before =
        c.push == Push::down ? pushed_down(old, image, k - 1) : pushed_left(old, image, k - 1);
    for (int i = 0; i < screen_cells; ++i) {
      // Compares the cells as drawn_cell gives them, not their raw bytes, so a difference it does
      // not show adds nothing to the allowance.
      changed += !(drawn_cell(f.screen.cells[2 * i], f.screen.cells[2 * i + 1], 1, true) ==
                   drawn_cell(before.screen.cells[2 * i], before.screen.cells[2 * i + 1], 1, true));
    }
    ASSERT_NO_FATAL_FAILURE(expect_screen(rig, f)) << "step " << k;
    ASSERT_NO_FATAL_FAILURE(expect_blank_margins(rig)) << "step " << k;
  }
  // The count covers the full PC screen, including cells that a smaller terminal crops, so it is a
  // fair limit only at full size.
  if (c.columns >= 80 && c.rows >= 25) {
    EXPECT_LT(bytes, static_cast<std::size_t>(changed));
  }
}

// With one spare row or column, a line insert or character delete reaches into the margin, and
// cells it uncovers take the pen's background, so the presenter has to keep the margin blank.
INSTANTIATE_TEST_SUITE_P(
    Pushes, PresenterPush,
    ::testing::Values(PushCase{Push::down, 80, 25}, PushCase{Push::left, 80, 25},
                      PushCase{Push::down, 100, 30}, PushCase{Push::left, 100, 30},
                      PushCase{Push::down, 40, 10}, PushCase{Push::left, 40, 10},
                      PushCase{Push::down, 80, 26}, PushCase{Push::left, 81, 25}));

// Bands of rows one line lower and runs of a row one column further left,
// mixed with scattered edits, at every terminal size.
TEST_P(PresenterSize, RandomShiftsStayInStepWithTheScreen) {
  Rig rig(GetParam().columns, GetParam().rows, ColorDepth::truecolor);
  std::mt19937 random(777);
  PcFrame f = busy_screen();
  int moved = 0;
  for (int frame = 0; frame < 200; ++frame) {
    if (random() % 2 == 0) {
      int first = static_cast<int>(random() % 24);
      // first is at most 23, so the divisor is at least 1 and last + 1 stays within row 24. With
      // first = 20 the band ends at 20 to 23 and lands one row lower.
      int last = first + static_cast<int>(random() % (24 - first));
      std::memmove(f.screen.cells.data() + (first + 1) * 160, f.screen.cells.data() + first * 160,
                   static_cast<std::size_t>(last - first + 1) * 160);
    }
    for (int n = static_cast<int>(random() % 4); n > 0; --n) {
      int row = static_cast<int>(random() % 25);
      int from = static_cast<int>(random() % 40);
      // from + length is at most 79, so the run stays inside its row. Its last cell keeps its old
      // content, as only length - 1 cells move.
      int length = 8 + static_cast<int>(random() % (80 - from - 8));
      std::memmove(f.screen.cells.data() + row * 160 + from * 2,
                   f.screen.cells.data() + row * 160 + from * 2 + 2,
                   static_cast<std::size_t>(length - 1) * 2);
    }
    for (int e = static_cast<int>(random() % 6); e > 0; --e) {
      int i = static_cast<int>(random() % screen_cells);
      f.screen.cells[2 * i] = static_cast<std::uint8_t>(random());
      f.screen.cells[2 * i + 1] = static_cast<std::uint8_t>(random());
    }
    rig.present(f);
    // Counts frames with at least one single line insert or character delete, so the test cannot
    // pass by plain repainting alone.
    moved +=
        rig.out.find("\x1b[L") != std::string::npos || rig.out.find("\x1b[P") != std::string::npos;
    ASSERT_NO_FATAL_FAILURE(expect_screen(rig, f)) << "frame " << frame;
    ASSERT_NO_FATAL_FAILURE(expect_blank_margins(rig)) << "frame " << frame;
  }
  EXPECT_GT(moved, 50) << "the terminal's own moves were hardly tried";
}

TEST(ConsoleText, GlyphsInTheAttributeColoursWithControlsKept) {
  std::string out;
  const char text[] = "Hi\r\n\x01\xDB";
  // The size leaves out the closing NUL, which would otherwise be encoded as a character. CR and
  // LF act as controls and put the last two glyphs on the second row, while byte 0x01 is shown as
  // its picture.
  encode_console_text(text, sizeof text - 1, 0x1F, true, ColorDepth::truecolor, out);
  TerminalModel model(10, 3);
  model.feed(out);
  ASSERT_TRUE(model.faults.empty()) << model.faults.front();
  EXPECT_EQ(model.at(0, 0), (ModelCell{U'H', 0xFFFFFF, 0x0000AA}));
  EXPECT_EQ(model.at(0, 1), (ModelCell{U'\u263A', 0xFFFFFF, 0x0000AA}));
  EXPECT_EQ(model.at(1, 1), (ModelCell{U'\u2588', 0xFFFFFF, 0x0000AA}));
  EXPECT_EQ(model.pen_fg, test::default_colour);  // SGR 0 after the text
  // Without colours no SGR is sent, and out must be replaced, as it still holds the coloured text.
  encode_console_text(text, sizeof text - 1, 0x1F, false, ColorDepth::truecolor, out);
  EXPECT_EQ(out, "Hi\r\n\u263A\u2588");
}

}  // namespace
}  // namespace korvel::test

/*
 * Checks the two pop-ups that can stand over a slide, the help panel and the one-line notice for a
 * key with no function. Small encoders turn readable Unicode rows and attribute letters into
 * text-screen bytes, so that the panel image can be compared row by row. The behaviour tests queue
 * keys, mouse input and snapshots on the virtual clock first, then make the call that runs until
 * that input has been handled, and read the snapshots last. The queueing has to come first because
 * the test gets no turn while the call is running.
 */
#include <cstring>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/pc_state.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/help_panel.h"
#include "viewer/input_events.h"
#include "viewer/notice.h"
#include "viewer/viewer_loop.h"
#include "viewer/viewer_state.h"

namespace korvel::test {
namespace {

using PopupTest = ViewerTest;

// Only the box signs and arrows used in the expected rows are mapped. Anything else is cut to its
// low byte, which is right for ASCII, where code page 437 and Unicode agree; another non-ASCII
// character needs its own case here.
std::uint8_t cp437(char32_t c) {
  switch (c) {
    case U'╔':
      return 0xC9;
    case U'═':
      return 0xCD;
    case U'╗':
      return 0xBB;
    case U'║':
      return 0xBA;
    case U'╠':
      return 0xCC;
    case U'╤':
      return 0xD1;
    case U'╣':
      return 0xB9;
    case U'│':
      return 0xB3;
    case U'╚':
      return 0xC8;
    case U'╧':
      return 0xCF;
    case U'╝':
      return 0xBC;
    case U'┌':
      return 0xDA;
    case U'─':
      return 0xC4;
    case U'┬':
      return 0xC2;
    case U'┐':
      return 0xBF;
    case U'└':
      return 0xC0;
    case U'┴':
      return 0xC1;
    case U'┘':
      return 0xD9;
    case U'↑':
      return 0x18;
    case U'↓':
      return 0x19;
    default:
      return static_cast<std::uint8_t>(c);
  }
}

// One byte comes out per character, so an offset in the result is also a panel column counted from
// 0.
std::string bytes_of(std::u32string_view text) {
  std::string bytes;
  for (char32_t c : text) bytes += static_cast<char>(cp437(c));
  return bytes;
}

std::u32string repeat(char32_t c, int n) { return std::u32string(n, c); }

// The widths add up to 1 + 1 + 28 + 1 + 28 + 1 + 1 = 61 cells, with the divider at offset 30.
std::u32string box_row(char32_t left, char32_t line, char32_t middle, char32_t right) {
  return U" " + std::u32string(1, left) + repeat(line, 28) + middle + repeat(line, 28) + right +
         U" ";
}

// Attributes as letters: c 0x1B, y 0x1E, w 0x1F, g 0x17, b 0x19.
std::string attrs_of(const std::string& letters) {
  std::string bytes;
  for (char letter : letters) {
    const char* names = "cywgb";
    const std::uint8_t values[] = {0x1B, 0x1E, 0x1F, 0x17, 0x19};
    // The position in names picks the value: 'y' is at 1 and gives 0x1E. A letter outside the five
    // has no position, so callers must keep to them.
    bytes += static_cast<char>(values[std::strchr(names, letter) - names]);
  }
  return bytes;
}

std::string s(char letter, int n) { return std::string(n, letter); }

// Rows count from 1. A cell is two bytes, character then attribute, so with 61 columns row 2
// starts at byte 122.
std::string panel_chars(int row) {
  std::string text;
  for (int c = 0; c < help_panel_columns; ++c) {
    text += static_cast<char>(help_panel_image[2 * ((row - 1) * help_panel_columns + c)]);
  }
  return text;
}

std::string panel_attrs(int row) {
  std::string text;
  for (int c = 0; c < help_panel_columns; ++c) {
    text += static_cast<char>(help_panel_image[2 * ((row - 1) * help_panel_columns + c) + 1]);
  }
  return text;
}

TEST_F(PopupTest, HelpPanelCharactersByRow) {
  const std::vector<std::u32string> rows = {
      U" ╔" + repeat(U'═', 57) + U"╗ ",
      U" ║ KOR-VEL ZURE-REZOVAZ V.3.5    Press Any Key to Go On    ║ ",
      box_row(U'╠', U'═', U'╤', U'╣'),
      U" ║ PgDn  Ahead 1 Page         │     F2  DOS Shell          ║ ",
      U" ║ PgUp  Back 1 Page          │     F3  Keyboard Lock      ║ ",
      U" ║  ↑ ↓  Scroll Line-by-Line  │     F5  Previous File      ║ ",
      U" ║ Home  Top of File          │     F6  Following File     ║ ",
      U" ║  End  Bottom of File       │    Esc  End Program        ║ ",
      box_row(U'╚', U'═', U'╧', U'╝'),
      box_row(U'┌', U'─', U'┬', U'┐'),
  };
  // Rows 1 to 10 are compared whole. Row 12 follows on its own, and row 11 is held only to its
  // borders, its divider and the key names it must mention.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r + 1);
    ASSERT_EQ(rows[r].size(), 61u);
    EXPECT_EQ(panel_chars(static_cast<int>(r + 1)), bytes_of(rows[r]));
  }
  EXPECT_EQ(panel_chars(12), bytes_of(box_row(U'└', U'─', U'┴', U'┘')));
  const std::string bar = panel_chars(11);
  EXPECT_EQ(bar.substr(0, 2), bytes_of(U" │"));
  EXPECT_EQ(bar.substr(30, 1), bytes_of(U"│"));
  EXPECT_EQ(bar.substr(59, 2), bytes_of(U"│ "));
  for (const char* key : {"F7", "F8", "F9", "F10", "+", "-", "*"}) {
    EXPECT_NE(bar.find(key), std::string::npos) << key;
  }
}

TEST_F(PopupTest, HelpPanelAttributesByRow) {
  const std::string keys_row =
      s('c', 3) + s('y', 6) + s('w', 21) + s('c', 6) + s('y', 4) + s('w', 19) + s('c', 2);
  // The runs in a row must add up to 61. "End" starts one column further right than "Home" and
  // "Esc" one further left than "F6", hence the shifted runs in rows 6 and 8.
  const std::vector<std::string> rows = {
      "w" + s('c', 60),
      s('c', 3) + s('y', 30) + s('g', 26) + s('c', 2),
      s('c', 61),
      keys_row,
      keys_row,
      s('c', 4) + s('y', 5) + s('w', 21) + s('c', 6) + s('y', 4) + s('w', 19) + s('c', 2),
      keys_row,
      s('c', 4) + s('y', 5) + s('w', 21) + s('c', 5) + s('y', 5) + s('w', 19) + s('c', 2),
      s('c', 61),
      "c" + s('b', 60),
      s('b', 4) + s('g', 26) + s('b', 2) + s('g', 27) + s('b', 2),
      s('b', 61),
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r + 1);
    ASSERT_EQ(rows[r].size(), 61u);
    EXPECT_EQ(panel_attrs(static_cast<int>(r + 1)), attrs_of(rows[r]));
  }
}

// Screen columns and rows from 1: 61 columns by 12 rows, the size of the panel image.
bool in_panel(int column, int row) { return column >= 11 && column <= 71 && row >= 7 && row <= 18; }
// The shadow is the panel's outline moved two columns right and one row down, less the part the
// panel itself covers.
bool in_shadow(int column, int row) {
  return (row == 19 && column >= 13 && column <= 73) ||
         (row >= 8 && row <= 18 && (column == 72 || column == 73));
}

TEST_F(PopupTest, HelpPanelStandsWithItsShadowAndLeavesNoTrace) {
  fill_screen_pattern();
  std::uint8_t before[screen_bytes];
  std::memcpy(before, screen_memory(), screen_bytes);
  // The snapshot falls before the key at 9000, while the panel is still open.
  virtual_snapshot_at(5000, "open");
  virtual_key_at(9000, keys::escape);
  show_help_panel();
  EXPECT_EQ(std::memcmp(before, screen_memory(), screen_bytes), 0);
  EXPECT_EQ(poll_input(), 0);  // the closing key was consumed
  const VirtualSnapshot* open = find_snapshot("open");
  ASSERT_NE(open, nullptr);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const int i = 2 * ((row - 1) * 80 + column - 1);
      std::uint8_t character = before[i];
      std::uint8_t attribute = before[i + 1];
      if (in_panel(column, row)) {
        // Screen column 11, row 7 maps to byte 0 of the image.
        const int p = 2 * ((row - 7) * help_panel_columns + column - 11);
        character = help_panel_image[p];
        attribute = help_panel_image[p + 1];
      } else if (in_shadow(column, row)) {
        // A shadow cell keeps its character and changes only its attribute.
        attribute = 0x08;
      }
      ASSERT_EQ(open->screen.cells[i], character) << column << "," << row;
      ASSERT_EQ(open->screen.cells[i + 1], attribute) << column << "," << row;
    }
  }
}

TEST_F(PopupTest, AnyInputClosesThePanelWithoutEndingTheRun) {
  struct Case {
    const char* name;
    KeyCode key;  // 0: use the mouse
    int button;
    int dy;
  };
  const std::vector<Case> cases = {
      {"Esc", keys::escape, -1, 0}, {"F5", keys::f5, -1, 0},       {"left button", 0, 0, 0},
      {"right button", 0, 1, 0},    {"downward motion", 0, -1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_machine(noon_us);
    // This has to follow reset_machine, which puts everything back to its starting state.
    viewer_state.mouse_present = 0xFF;
    ASSERT_TRUE(load_text(numbered_text(3, 60, 3)));  // one page, 81 ticks
    virtual_key_at(half_tick_us(1), keys::f1);
    if (c.key != 0) virtual_key_at(half_tick_us(3), c.key);
    if (c.button >= 0) virtual_mouse_press_at(half_tick_us(3), c.button);
    if (c.dy != 0) virtual_mouse_motion_at(half_tick_us(3), 0, c.dy);
    virtual_snapshot_at(half_tick_us(2), "open");
    // Esc or F5 reaching the viewer would end the run with its own code and at tick 3. F6 is what
    // the run returns when the wait on the last page runs out.
    EXPECT_EQ(run_viewer(), keys::f6);
    EXPECT_EQ(elapsed_ticks(), 3 + 81);  // the wait starts again after the panel
    const VirtualSnapshot* open = find_snapshot("open");
    ASSERT_NE(open, nullptr);
    // Panel row 2 lies on screen row 8, and its title starts three cells in, at column 14.
    EXPECT_EQ(screen_text(open->screen.cells.data(), 14, 8, 7), "KOR-VEL");
  }
}

TEST_F(PopupTest, NoticeCoversTheFooterOnRow25AndPutsItBack) {
  // Two lines at row 23: the page label is on row 25.
  ASSERT_TRUE(load_text(text_file(2, 80, 23, 1, 0x1E, {"one", "two", "three"})));
  // Width 80 gives a delay of 2 * 80 / 3 = 53 ticks, so no automatic step disturbs the snapshots
  // up to tick 6.
  virtual_snapshot_at(half_tick_us(1), "before");
  virtual_key_at(half_tick_us(2), keys::f4);
  virtual_snapshot_at(half_tick_us(3), "notice");
  virtual_key_at(half_tick_us(4), 'x');  // closes the notice, nothing more
  virtual_snapshot_at(half_tick_us(6), "after");
  virtual_key_at(half_tick_us(7), keys::escape);
  EXPECT_EQ(run_viewer(), keys::escape);

  const VirtualSnapshot* before = find_snapshot("before");
  const VirtualSnapshot* notice = find_snapshot("notice");
  const VirtualSnapshot* after = find_snapshot("after");
  ASSERT_TRUE(before && notice && after);
  // The label takes columns 38 to 42, inside the 49 columns of the notice.
  EXPECT_EQ(screen_text(before->screen.cells.data(), 38, 25, 5), "- 1 -");
  EXPECT_EQ(screen_text(notice->screen.cells.data(), 16, 25, 49),
            " Key pressed has no function, press F1 for help. ");
  EXPECT_EQ(attr_at(notice->screen.cells.data(), 16, 25), 0xCF);
  EXPECT_EQ(attr_at(notice->screen.cells.data(), 17, 25), 0xCE);
  EXPECT_EQ(attr_at(notice->screen.cells.data(), 63, 25), 0xCE);
  EXPECT_EQ(attr_at(notice->screen.cells.data(), 64, 25), 0xCF);
  const int row25 = 2 * 24 * 80;
  // Outside columns 16 to 64 nothing moved; afterwards the whole screen is back.
  EXPECT_EQ(std::memcmp(notice->screen.cells.data(), before->screen.cells.data(), row25 + 2 * 15),
            0);
  // Columns 65 to 80 are 16 cells, or 32 bytes.
  EXPECT_EQ(std::memcmp(notice->screen.cells.data() + row25 + 2 * 64,
                        before->screen.cells.data() + row25 + 2 * 64, 32),
            0);
  EXPECT_EQ(std::memcmp(after->screen.cells.data(), before->screen.cells.data(), screen_bytes), 0);
}

}  // namespace
}  // namespace korvel::test

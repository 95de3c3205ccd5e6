/*
 * Paints the background pictures of a demo show, one function per picture. Each starts a new
 * canvas, covers it with a backdrop, and adds lettering, panels and a framed area for the window
 * it is given, then returns the canvas by value. The order of the calls is the order of the
 * layers, so moving one changes what hides what. The window's place comes from the caller while
 * most decoration sits at fixed rows and columns, so a window moved or enlarged may cover
 * decoration or be covered by it.
 */
#include "examples/generator/deck_designs.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "examples/generator/deck_font.h"

namespace korvel::demo {

namespace {

// Top bit of an attribute: the screen's mode decides whether it blinks or brightens the
// background.
constexpr std::uint8_t bit7 = 0x80;

// The PC colour numbers.
enum : int {
  // The order matters: each colour from 8 on is the bright form of the one 8 below it, and the
  // drawing code adds or subtracts 8 to change between them.
  black,
  blue,
  green,
  cyan,
  red,
  magenta,
  brown,
  light_grey,
  dark_grey,
  light_blue,
  light_green,
  light_cyan,
  light_red,
  light_magenta,
  yellow,
  white
};

// A fixed generator, so every run draws the same stars.
struct Dice {
  std::uint32_t state;
  int roll(int sides) {
    // Unsigned arithmetic wraps at 32 bits by definition. The result is taken from the upper half
    // because the low bits of such a generator repeat after short cycles. A roll gives 0 to sides
    // - 1, so sides must be above 0.
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(sides));
  }
};

// An odd remainder leaves the spare column on the right: width 29 gives 51 / 2 + 1 = 26, so
// columns 26-54 with 25 free before and 26 after.
int centred(int width) { return (columns - width) / 2 + 1; }

void centred_text(Canvas& canvas, int row, std::string_view bytes, std::uint8_t attribute) {
  text(canvas, centred(static_cast<int>(bytes.size())), row, bytes, attribute);
}

void centred_lettering(Canvas& canvas, int row, std::string_view word, PixelSize pixel,
                       const std::uint8_t* colours, int count) {
  draw_lettering(canvas, centred(lettering_width(word, pixel)), row, word, pixel, colours, count);
}

// The window's own cells in its text colour, and a frame around it.
void framed_window(Canvas& canvas, Window window, std::uint8_t inside, FrameStyle style,
                   std::uint8_t border) {
  Rect around = window_frame(window);
  fill(canvas, Rect{around.left + 1, around.top + 1, around.right - 1, around.bottom - 1}, ' ',
       inside);
  frame(canvas, around, style, border);
}

// Every cell of a row in one of the sixteen colours, blending each into
// the next over five cells.
void sixteen_colour_ramp(Canvas& canvas, int row) {
  for (int colour = 0; colour < 16; ++colour) {
    int next = (colour + 1) % 16;
    for (int step = 0; step < 5; ++step) {
      // Step 3 is used twice to fill five cells, since step 4 would already be the plain next
      // colour. Sixteen colours of five cells end exactly at column 80, and white blends back into
      // black.
      blend_cell(canvas, colour * 5 + step + 1, row, colour, next, step == 4 ? 3 : step);
    }
  }
}

}  // namespace

// The border lies just outside the window, with one more row inside than page_lines. A window at
// row 12, column 10 with 10 lines of 40 gets a frame over rows 11-23 and columns 9-50, leaving
// rows 12-22 and columns 10-49 inside.
Rect window_frame(Window window) {
  return Rect{window.left_column - 1, window.top_row - 1, window.left_column + window.line_width,
              window.top_row + window.page_lines + 1};
}

Canvas welcome_picture(Window window) {
  static constexpr std::uint8_t letters[] = {attr(light_red, black),   attr(yellow, black),
                                             attr(light_green, black), attr(light_cyan, black),
                                             attr(light_blue, black),  attr(light_magenta, black)};
  Canvas canvas;
  clear(canvas, shade_light, attr(blue, black));
  // Blanks the title band, so the lettering and the caption stand on black and not on the shaded
  // backdrop.
  fill(canvas, Rect{1, 1, columns, 9}, ' ', attr(light_grey, black));
  centred_lettering(canvas, 1, "KORVEL", PixelSize{2, 3}, letters, 6);
  centred_text(canvas, 9, "a slide show for text screens", attr(light_grey, black));
  sixteen_colour_ramp(canvas, 10);
  framed_window(canvas, window, attr(white, blue), FrameStyle::double_line, attr(light_cyan, blue));
  shadow(canvas, window_frame(window));
  // Comes after the window's shadow, which would otherwise darken this row when the frame ends on
  // row 24.
  fill(canvas, Rect{1, 25, columns, 25}, ' ', attr(black, light_grey));
  centred_text(canvas, 25, "F1 help   PgDn next page   F6 next slide   Esc end",
               attr(black, light_grey));
  return canvas;
}

Canvas tour_picture(Window window) {
  static constexpr int dusk[] = {black, blue, magenta, red, brown, yellow};
  static constexpr std::uint8_t letters[] = {attr(yellow, black), attr(light_red, black),
                                             attr(white, black), attr(light_cyan, black)};
  Canvas canvas;
  // Six colours make five blends of five rows, exactly the 25 rows of the screen; a change to
  // either number must keep that product or cells stay undrawn.
  vertical_gradient(canvas, 1, dusk, 6, 5);
  Dice dice{1987};
  // Stars keep to rows 1 and 2, where the gradient is still solid black, so their black background
  // does not show as a box.
  for (int star = 0; star < 40; ++star) {
    put(canvas, dice.roll(columns) + 1, dice.roll(2) + 1, 0xFA, attr(white, black));
  }
  Rect panel{6, 5, 32, 14};
  fill(canvas, panel, ' ', attr(white, black));
  frame(canvas, panel, FrameStyle::single, attr(yellow, black));
  shadow(canvas, panel);
  draw_lettering(canvas, 11, 6, "THE", PixelSize{1, 1}, letters, 4);
  // Starts at the second colour, so the count drops to 3 to stay inside the array of four.
  draw_lettering(canvas, 8, 10, "TOUR", PixelSize{1, 1}, letters + 1, 3);
  framed_window(canvas, window, attr(light_grey, black), FrameStyle::single, attr(yellow, black));
  shadow(canvas, window_frame(window));
  return canvas;
}

Canvas short_picture(Window window) {
  static constexpr std::uint8_t ramp[8] = {shade_light, shade_medium, shade_dark,   full_block,
                                           full_block,  shade_dark,   shade_medium, shade_light};
  static constexpr std::uint8_t letters[] = {attr(yellow, black)};
  Canvas canvas;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      // The index grows by 2 per row, so the bands slant two columns left for each row down:
      // column 9 of row 1 and column 7 of row 2 both give index 3. The ramp rises and falls
      // evenly, so it repeats without a hard edge.
      put(canvas, column, row, ramp[(column + 2 * row) % 8], attr(cyan, blue));
    }
  }
  Rect banner{9, 2, 72, 10};
  fill(canvas, banner, ' ', attr(yellow, black));
  frame(canvas, banner, FrameStyle::double_line, attr(light_cyan, black));
  centred_lettering(canvas, 4, "SHORT", PixelSize{2, 2}, letters, 1);
  shadow(canvas, banner);
  framed_window(canvas, window, attr(white, blue), FrameStyle::double_line, attr(light_cyan, blue));
  shadow(canvas, window_frame(window));
  fill(canvas, Rect{1, 25, columns, 25}, ' ', attr(white, black));
  // A hex escape takes in every hex digit that follows, so a digit or a letter A-F typed straight
  // after one of these would become part of it.
  text(canvas, 3, 25, "\xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB", attr(light_cyan, black));
  text(canvas, 13, 25, "the four shades: B0 B1 B2 DB", attr(white, black));
  return canvas;
}

// Bottom rows: each background behind its escape, then the foregrounds.
void colour_swatches(Canvas& canvas) {
  // Escape sequences number the colours differently from PC attributes: 1 and 4 (red and blue)
  // change places, as do 3 and 6 (brown and cyan). For ansi 4 the swatch is blue, PC colour 1, in
  // columns 41-50, labelled ESC[44m.
  static constexpr int ansi_to_pc[8] = {black, red, green, brown, blue, magenta, cyan, light_grey};
  for (int ansi = 0; ansi < 8; ++ansi) {
    int left = ansi * 10 + 1, pc = ansi_to_pc[ansi];
    std::uint8_t label = attr(pc == light_grey ? black : white, pc);
    fill(canvas, Rect{left, 22, left + 9, 23}, ' ', label);
    text(canvas, left + 1, 23, std::string("ESC[4") + char('0' + ansi) + "m", label);
    // Black text would vanish on the black row, so dark grey stands in for it.
    text(canvas, left + 1, 24, std::string("ESC[3") + char('0' + ansi) + "m",
         attr(pc == black ? dark_grey : pc, black));
    text(canvas, left + 1, 25, std::string("+ESC[1m"), attr(pc + 8, black));
  }
}

Canvas colour_picture(Window window) {
  Canvas canvas;
  clear(canvas, ' ', attr(light_grey, black));
  for (int colour = 0; colour < 16; ++colour) {
    fill(canvas, Rect{colour * 5 + 1, 1, colour * 5 + 5, 1}, full_block, attr(colour, black));
  }
  sixteen_colour_ramp(canvas, 2);
  framed_window(canvas, window, attr(light_grey, black), FrameStyle::double_line,
                attr(white, black));
  // Written after the frame, because the title replaces part of the top border.
  text(canvas, 5, window_frame(window).top, " COLOURS ", attr(yellow, black));
  // Takes rows 22-25 whatever is there, so the window's frame has to end by row 21 to stay whole.
  colour_swatches(canvas);
  return canvas;
}

Canvas bright_picture(Window window) {
  static constexpr int bands[6] = {light_red,  yellow,     light_green,
                                   light_cyan, light_blue, light_magenta};
  static constexpr std::uint8_t letters[] = {
      bit7 | attr(red, white),  bit7 | attr(brown, white), bit7 | attr(green, white),
      bit7 | attr(cyan, white), bit7 | attr(blue, white),  bit7 | attr(magenta, white)};
  Canvas canvas;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      // Halving the column allows for cells about twice as tall as wide, so the bands slant
      // evenly. Column 10, row 3 gives (5 + 3) / 4 = 2, light_green. The shade over it is the same
      // colour less 8, its dark form.
      int colour = bands[(column / 2 + row) / 4 % 6];
      put(canvas, column, row, shade_light, attr(colour - 8, colour));
    }
  }
  fill(canvas, Rect{1, 1, columns, 6}, ' ', attr(black, white));
  centred_lettering(canvas, 2, "BRIGHT", PixelSize{2, 2}, letters, 6);
  framed_window(canvas, window, attr(black, white), FrameStyle::double_line, attr(black, white));
  for (int colour = 0; colour < 16; ++colour) {
    // White digits would not show on the white swatch, so that one gets black.
    std::uint8_t swatch = attr(colour == white ? black : white, colour);
    fill(canvas, Rect{colour * 5 + 1, 21, colour * 5 + 5, 24}, ' ', swatch);
    text(canvas, colour * 5 + 2, 24, std::to_string(colour), swatch);
  }
  fill(canvas, Rect{1, 25, columns, 25}, ' ', attr(black, white));
  centred_text(canvas, 25, "the 16 backgrounds, bit 7 set from 8 on; F10 makes those blink",
               attr(black, white));
  return canvas;
}

// A night sky: stars, some of them blinking, a crescent moon and hills.
void night_sky(Canvas& canvas) {
  static constexpr std::uint8_t shapes[5] = {0xFA, 0xF9, '*', 0x0F, '+'};
  static constexpr int tints[5] = {light_grey, white, light_cyan, yellow, dark_grey};
  Dice dice{25};
  for (int star = 0; star < 140; ++star) {
    // Each star takes five rolls in a fixed order: column, row, tint, blink, shape. Adding,
    // removing or moving a roll changes every star after it. Rows stop at 21, just above the
    // highest hill.
    int column = dice.roll(columns) + 1, row = dice.roll(21) + 1;
    std::uint8_t tint = attr(tints[dice.roll(5)], black);
    if (dice.roll(4) == 0) tint |= bit7;
    put(canvas, column, row, shapes[dice.roll(5)], tint);
  }
  for (int row = 2; row <= 9; ++row) {
    for (int column = 56; column <= 76; ++column) {
      // The crescent is a disc of radius 8 around column 66, row 6, less a smaller one centred
      // four columns to the right. dy is doubled because a cell is about twice as tall as wide. On
      // row 6 the disc spans columns 58-74 and the cut 63-77, which leaves 58-62. Stars inside the
      // cut stay visible.
      int dx = column - 66, dy = 2 * (row - 6), sx = column - 70;
      bool in_moon = dx * dx + dy * dy <= 64;
      bool in_shade = sx * sx + dy * dy <= 52;
      if (in_moon && !in_shade) put(canvas, column, row, full_block, attr(yellow, black));
    }
  }
}

void hills(Canvas& canvas) {
  for (int column = 1; column <= columns; ++column) {
    // A triangle wave repeating every 23 columns, divided into steps of one row. Column 11 gives 2
    // + 11 / 4 = 4 rows, column 23 gives 2, so hills are 2 to 4 rows high.
    int height = 2 + (column % 23 < 12 ? column % 23 : 23 - column % 23) / 4;
    for (int row = rows - height + 1; row <= rows; ++row) {
      // The half block on the top row puts the ridge half a cell lower, with black sky above it.
      put(canvas, column, row, row == rows - height + 1 ? lower_half : full_block,
          attr(green, black));
    }
  }
}

Canvas blink_picture(Window window) {
  static constexpr std::uint8_t letters[] = {bit7 | attr(light_red, black)};
  Canvas canvas;
  clear(canvas, ' ', attr(light_grey, black));
  night_sky(canvas);
  hills(canvas);
  draw_lettering(canvas, 46, 14, "BLINK", PixelSize{1, 2}, letters, 1);
  framed_window(canvas, window, attr(light_cyan, black), FrameStyle::single,
                attr(light_blue, black));
  return canvas;
}

// Graph paper: a dot in every cell, a line every four rows and eight columns.
Canvas format_picture(Window window) {
  Canvas canvas;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      bool across = row % 4 == 0, down = column % 8 == 0;
      // The crossing is tested first, since there both across and down hold: row 4, column 8 is a
      // crossing, row 4, column 9 a horizontal line and row 5, column 8 a vertical one.
      std::uint8_t mark = across && down ? 0xC5 : across ? 0xC4 : down ? 0xB3 : 0xFA;
      put(canvas, column, row, mark, attr(across || down ? light_blue : cyan, blue));
    }
  }
  framed_window(canvas, window, attr(white, blue), FrameStyle::double_line, attr(white, blue));
  text(canvas, window.left_column + 1, window_frame(window).top, " FILE FORMATS ",
       attr(yellow, blue));
  fill(canvas, Rect{1, 25, columns, 25}, ' ', attr(black, cyan));
  centred_text(canvas, 25, ".DEB: 7 + 4000 bytes     .DET: 7 numbers, then the lines",
               attr(black, cyan));
  return canvas;
}

// Rectangles inside each other, in a ring of colours shaded towards the middle.
Canvas end_picture(Window window) {
  static constexpr int rings[6] = {blue, magenta, red, brown, green, cyan};
  static constexpr std::uint8_t letters[] = {attr(white, black), attr(yellow, black),
                                             attr(light_cyan, black)};
  Canvas canvas;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      // Distance to the nearest edge of the area formed by rows 1-20, with columns counted at half
      // weight so the rings look equally thick on all sides.
      int depth = std::min(std::min(column - 1, columns - column) / 2, std::min(row - 1, 20 - row));
      // Below row 20 the distance turns negative and would index before the start of rings: row 25
      // gives -5, ring -2. Those rows take the outermost colour instead.
      if (row > 20) depth = 0;
      int ring = depth / 2 % 6, next = (ring + 1) % 6;
      // An even depth is the plain ring colour, an odd one the medium shade into the next. The
      // ring colours are all below 8, so each can be a background without bit 7.
      blend_cell(canvas, column, row, rings[ring], rings[next], depth % 2 == 0 ? 0 : 2);
    }
  }
  fill(canvas, Rect{19, 4, 62, 16}, ' ', attr(white, black));
  frame(canvas, Rect{19, 4, 62, 16}, FrameStyle::double_line, attr(light_grey, black));
  centred_lettering(canvas, 5, "THE", PixelSize{2, 2}, letters, 3);
  centred_lettering(canvas, 11, "END", PixelSize{2, 2}, letters, 3);
  framed_window(canvas, window, attr(white, blue), FrameStyle::single, attr(light_cyan, blue));
  return canvas;
}

}  // namespace korvel::demo

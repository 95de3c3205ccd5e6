// The pictures of the demo deck, one function per slide, composed from
// frames, shades, gradients and large lettering.
#pragma once

#include "examples/generator/deck_canvas.h"

namespace korvel::demo {

// Where a slide's text window lies, as its text file's header says; the
// pictures frame the window and the page label row below it.
struct Window {
  int page_lines;
  int line_width;
  int top_row;
  int left_column;
};

// The cells around the window and its label row.
Rect window_frame(Window window);

Canvas welcome_picture(Window window);
Canvas tour_picture(Window window);
Canvas short_picture(Window window);
Canvas colour_picture(Window window);
Canvas bright_picture(Window window);
Canvas blink_picture(Window window);
Canvas format_picture(Window window);
Canvas end_picture(Window window);

}  // namespace korvel::demo

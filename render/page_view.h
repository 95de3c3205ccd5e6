#pragma once

#include <cstdint>

#include "slides/slide_text.h"

namespace korvel {

// A new text comes to the screen: its colour starts at its default_attr, and
// none of its lines has been drawn yet.
void start_text_view(const SlideHeader& header);

// Draws page_lines stored lines from index top into the window, and the
// page label below them.
void show_page(std::int16_t top);

}  // namespace korvel

#pragma once

#include <cstdint>

namespace korvel {

// Draws page_lines stored lines from index top into the window, and the
// page label below them.
void show_page(std::int16_t top);

}  // namespace korvel

// The order in which the radial dissolve brings the cells onto the screen.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc.h"

namespace korvel {

using DissolveOrder = std::array<std::uint16_t, screen_cells>;

// Byte offsets 2 * (row * 80 + column) of all 2000 cells, each once, in the
// order that rays cast clockwise from straight up, out of the top-left
// corner of cell (12, 39), first reach them. Built on the first call.
const DissolveOrder& dissolve_order();

}  // namespace korvel

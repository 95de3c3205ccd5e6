// How many colours the terminal is drawn in: chosen on the command line, used
// by the terminal host and its presenter.
#pragma once

namespace korvel {

enum class ColorDepth { automatic, truecolor, palette256, basic16 };

}  // namespace korvel

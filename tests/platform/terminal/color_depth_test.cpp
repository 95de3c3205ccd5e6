// How the terminal host picks the colour depth from --colors and the
// environment.
#include <gtest/gtest.h>

#include "platform/terminal/tty.h"

namespace korvel::test {
namespace {

// Runs choose_color_depth over a table of requests and environments. A request other than
// automatic is returned as it stands. Under automatic, a colorterm of truecolor or 24bit decides
// first, then a term ending in 256color gives the palette, and "linux" or no term gives basic16.
// Either string may be null for an unset variable, so the failure message prints a dash instead of
// streaming a null pointer.
TEST(ColourDepth, RequestWinsElseTheEnvironmentDecides) {
  struct Case {
    ColorDepth requested;
    const char* colorterm;
    const char* term;
    ColorDepth expected;
  } cases[] = {
      {ColorDepth::automatic, "truecolor", "xterm", ColorDepth::truecolor},
      {ColorDepth::automatic, "24bit", nullptr, ColorDepth::truecolor},
      {ColorDepth::automatic, "yes", "xterm-256color", ColorDepth::palette256},
      {ColorDepth::automatic, nullptr, "screen-256color", ColorDepth::palette256},
      {ColorDepth::automatic, nullptr, "linux", ColorDepth::basic16},
      {ColorDepth::automatic, nullptr, nullptr, ColorDepth::basic16},
      {ColorDepth::basic16, "truecolor", "xterm-256color", ColorDepth::basic16},
      {ColorDepth::truecolor, nullptr, "linux", ColorDepth::truecolor},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_color_depth(c.requested, c.colorterm, c.term), c.expected)
        << (c.colorterm ? c.colorterm : "-") << " " << (c.term ? c.term : "-");
  }
}

}  // namespace
}  // namespace korvel::test

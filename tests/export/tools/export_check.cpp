// Checks of exported files against what they were made from, for the
// end-to-end export tests:
//   export_check same-image A.png B.png        every pixel equal
//   export_check png-cells IMAGE.png CELLS WIDTH
//                                              the image read back through the font
//   export_check cast-replay FILE.cast DIR     at each marker NAME, a terminal
//                                              fed the cast shows DIR/NAME.cells
//   export_check cast-screen FILE.cast MARKER  the replayed screen at a marker, as text
//   export_check pane-in-cast FILE.cast MARKER PANE.txt
//                                              a tmux pane is what the cast shows there
//   export_check player-shot SHOT.png CELLS    a player's screenshot in the cells' colours
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/export/tools/checks.h"

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  std::string message;
  int status = 2;
  if (command == "same-image" && argc == 4) {
    status = korvel::test::check_same_image(argv[2], argv[3], message);
  } else if (command == "png-cells" && argc == 5) {
    status = korvel::test::check_png_cells(argv[2], argv[3], std::atoi(argv[4]), message);
  } else if (command == "cast-replay" && argc == 4) {
    status = korvel::test::check_cast_replay(argv[2], argv[3], message);
  } else if (command == "cast-screen" && argc == 4) {
    status = korvel::test::print_cast_screen(argv[2], argv[3], message);
  } else if (command == "player-shot" && argc == 4) {
    status = korvel::test::check_player_shot(argv[2], argv[3], message);
  } else if (command == "pane-in-cast" && argc == 5) {
    status = korvel::test::check_pane_in_cast(argv[2], argv[3], argv[4], message);
  } else {
    message =
        "usage: export_check same-image|png-cells|cast-replay|cast-screen|pane-in-cast|player-shot "
        "...";
  }
  if (!message.empty()) std::fprintf(status == 0 ? stdout : stderr, "%s\n", message.c_str());
  return status;
}

// The checks behind export_check. Each returns 0 when the files agree, 1
// when they do not (message says where), 2 when a file cannot be read.
#pragma once

#include <string>

namespace korvel::test {

int check_same_image(const std::string& a, const std::string& b, std::string& message);
int check_png_cells(const std::string& png, const std::string& cells, int cell_width,
                    std::string& message);
int check_cast_replay(const std::string& cast, const std::string& folder, std::string& message);
// The replayed screen's text where the marker stands, rows without their
// trailing blanks.
int print_cast_screen(const std::string& cast, const std::string& marker, std::string& message);
// SHOT, a player's terminal in a browser, has each cell's colour where CELLS
// says.
int check_player_shot(const std::string& shot, const std::string& cells, std::string& message);
// PANE (a tmux capture-pane -p, taken after the marker came) is the replayed
// screen at the marker or at an output before the next marker.
int check_pane_in_cast(const std::string& cast, const std::string& marker, const std::string& pane,
                       std::string& message);

}  // namespace korvel::test

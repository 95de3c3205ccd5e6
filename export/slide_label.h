// The name a recording or an export gives the slide showing: its number in
// the show and its background file's name, e.g. "03-INTRO".
#pragma once

#include <string>

#include "platform/pc_state.h"

namespace korvel {

// NN-NAME: the slide number from 01, the file name without folder or
// extension, with characters other than letters, digits, - _ and . as _.
std::string slide_label(const ShowPosition& position);

}  // namespace korvel

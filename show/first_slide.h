// The slide a show starts at when the command line names one.
#pragma once

#include <string>

#include "show/show_list.h"

namespace korvel {

// The index (from 0) of the slide `first` names: a number from 1 to the
// count, or the file name of a background (any case, with or without its
// .DEB; the folder is not part of it). -1 with the reason, a few words, when
// no slide matches.
int first_slide_index(const ShowList& list, const std::string& first, std::string* why);

}  // namespace korvel

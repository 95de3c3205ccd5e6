// The checks of one text file, over the value the show's loader made of it.
#pragma once

#include <string>
#include <vector>

#include "deck/slide_check.h"
#include "slides/slide_text.h"

namespace korvel::deck {

std::vector<Finding> check_text_file(const std::string& file, const SlideTextFile& text);

}  // namespace korvel::deck

// Why a slide file could not be loaded, in the words every message uses: the
// show's last word when it stops at a broken slide, and the deck checker's.
#pragma once

#include <string>

#include "slides/background.h"
#include "slides/slide_text.h"

namespace korvel {

// "" for a load that worked.
std::string background_load_reason(const BackgroundLoad& load);
std::string text_load_reason(const TextLoad& load);

}  // namespace korvel

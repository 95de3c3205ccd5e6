// The deck tool's one way into slide files: every .DEB and .DET it reads goes
// through the show's own loaders, so the tool sees a slide as the show does.
#pragma once

#include <string>

#include "art/import.h"
#include "slides/slide_text.h"

namespace korvel::deck {

// False when the show could not load the background.
bool read_background(const std::string& path, Screen& screen);

// The header of a text file, as the show reads it; false when the show would
// refuse the file.
bool read_text_header(const std::string& path, SlideHeader& header);

// The same for the bytes of a text file about to be written.
bool text_bytes_load(const std::string& bytes, SlideHeader& header);

}  // namespace korvel::deck

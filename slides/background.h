// Background files (.DEB): 7 header bytes, then the 4000 bytes of one screen.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace korvel {

struct BackgroundImage {
  std::uint8_t bytes[screen_bytes];
};

// The one image of the running show: the slide sequence loads it, the
// transitions, the shell and the blank screen put it on the screen.
extern BackgroundImage background_image;

// 1 when the image was filled from the file, 0 when the load failed: no
// such regular file, fewer than 4007 bytes, or an error on closing.
int load_background(const char* path, BackgroundImage& image);

}  // namespace korvel

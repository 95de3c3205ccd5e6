// A photograph or drawing (PNG, JPEG) as a slide's background, for
// korvel-deck import and for the pictures on markdown slides.
#pragma once

#include <string>
#include <string_view>

#include "art/picture.h"
#include "images/picture_file.h"

namespace korvel::deck {

struct PictureBackground {
  images::PictureFormat format = images::PictureFormat::unknown;
  int width = 0, height = 0;  // the picture's own size
  bool had_alpha = false, grey = false;
  art::PictureScreen cells;  // the screen and how close it came
};

// True when the bytes begin as a PNG or a JPEG does.
bool is_picture(std::string_view bytes);

// The cells for the picture in the bytes (named `name` in messages), judged
// with the installed VGA font's glyphs. False with a message naming the
// file (or the font) and the reason.
bool picture_background(std::string_view bytes, const std::string& name,
                        const art::PictureOptions& options, PictureBackground& out,
                        std::string& error);

// The same for a file read whole.
bool picture_background_file(const std::string& path, const art::PictureOptions& options,
                             PictureBackground& out, std::string& error);

}  // namespace korvel::deck

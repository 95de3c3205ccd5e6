/*
 * Keeps warnings unique by their exact text, so two that differ only in a number both stay.
 */
#include "art/image.h"

#include <algorithm>

namespace korvel::art {

void warn(ArtImage& image, const std::string& text) {
  if (std::find(image.warnings.begin(), image.warnings.end(), text) == image.warnings.end())
    image.warnings.push_back(text);
}

}  // namespace korvel::art

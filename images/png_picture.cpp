// PNG through libpng's simplified reader: every bit depth, palette and grey
// level comes out as 8-bit RGB, transparency laid on black.
#include <png.h>

#include <cstring>

#include "images/picture_file.h"

namespace korvel::images {

bool decode_png_picture(std::string_view bytes, DecodedPicture& out, std::string& error) {
  out.format = PictureFormat::png;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  auto failed = [&](const char* what) {
    error = std::string(what) + ": " + png.message;
    png_image_free(&png);
    return false;
  };
  if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0)
    return failed("not a PNG picture that can be read");
  out.file_width = static_cast<int>(png.width), out.file_height = static_cast<int>(png.height);
  out.had_alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  out.grey = (png.format & PNG_FORMAT_FLAG_COLOR) == 0;
  if (std::string refusal = size_refusal(png.width, png.height); !refusal.empty()) {
    png_image_free(&png);
    error = refusal;
    return false;
  }
  // Deflate shrinks by at most about 1032 to 1: a file far smaller than a
  // picture of its size at one bit a pixel is damaged (or made to take a
  // reader's memory), and is refused before the pixels are laid out.
  const double least_bytes = static_cast<double>(png.width) * png.height / 8 / 1100;
  if (static_cast<double>(bytes.size()) < least_bytes) {
    png_image_free(&png);
    error = "it says it is " + std::to_string(png.width) + " x " + std::to_string(png.height) +
            " pixels, more than its " + std::to_string(bytes.size()) + " bytes can hold (damaged?)";
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  art::Picture& picture = out.picture;
  picture.width = out.file_width, picture.height = out.file_height;
  picture.rgb.assign(PNG_IMAGE_SIZE(png), 0);
  const png_color black{0, 0, 0};
  if (png_image_finish_read(&png, &black, picture.rgb.data(), 0, nullptr) == 0) {
    picture = art::Picture{};
    return failed("its pixels cannot be read (cut short or damaged?)");
  }
  return true;
}

}  // namespace korvel::images

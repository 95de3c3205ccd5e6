#include "export/png_file.h"

#include <png.h>

#include <cstring>

namespace korvel {

namespace {

png_image blank_png() {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  return png;
}

bool fail(png_image& png, std::string& error) {
  error = png.message;
  png_image_free(&png);
  return false;
}

}  // namespace

bool encode_png(const RgbImage& image, std::string& bytes, std::string& error) {
  png_image png = blank_png();
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // The first call only measures, the second writes.
  if (png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr) == 0) {
    return fail(png, error);
  }
  bytes.assign(size, '\0');
  if (png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr) ==
      0) {
    return fail(png, error);
  }
  bytes.resize(size);
  return true;
}

bool decode_png(const std::string& bytes, RgbImage& image, std::string& error) {
  png_image png = blank_png();
  if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
    return fail(png, error);
  }
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.assign(PNG_IMAGE_SIZE(png), 0);
  if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
    return fail(png, error);
  }
  return true;
}

}  // namespace korvel

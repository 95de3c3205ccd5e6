#include "export/png_file.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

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

// The image as palette indexes when it has at most 256 colours (an exported
// screen has the 16 of the VGA at most). False when it has more.
bool palette_of(const RgbImage& image, std::vector<std::uint8_t>& palette,
                std::vector<std::uint8_t>& indexes) {
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  indexes.resize(count);
  std::uint32_t last = 0xFFFFFFFF;
  std::uint8_t last_index = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = &image.pixels[3 * i];
    const std::uint32_t rgb = (p[0] << 16) | (p[1] << 8) | p[2];
    if (rgb != last) {
      std::size_t entry = 0;
      while (entry * 3 < palette.size() &&
             !(palette[entry * 3] == p[0] && palette[entry * 3 + 1] == p[1] &&
               palette[entry * 3 + 2] == p[2]))
        ++entry;
      if (entry == 256) return false;
      if (entry * 3 == palette.size()) palette.insert(palette.end(), p, p + 3);
      last = rgb;
      last_index = static_cast<std::uint8_t>(entry);
    }
    indexes[i] = last_index;
  }
  return true;
}

}  // namespace

bool encode_png(const RgbImage& image, std::string& bytes, std::string& error) {
  png_image png = blank_png();
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  // Screens of a few flat colours: a palette makes them small, and the
  // faster compression costs little size.
  png.flags = PNG_IMAGE_FLAG_FAST;
  std::vector<std::uint8_t> palette, indexes;
  const bool indexed = palette_of(image, palette, indexes);
  png.format = indexed ? PNG_FORMAT_RGB_COLORMAP : PNG_FORMAT_RGB;
  png.colormap_entries = indexed ? static_cast<png_uint_32>(palette.size() / 3) : 0;
  const void* pixels = indexed ? indexes.data() : image.pixels.data();
  // Written once into room for the largest file the image can make.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  bytes.assign(size, '\0');
  if (png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels, 0,
                                indexed ? palette.data() : nullptr) == 0) {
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

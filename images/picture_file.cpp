/*
 * Tells a picture's format from its first bytes and hands the bytes to the decoder for that
 * format, which fills the caller's record or gives a reason for refusing. The size limit is kept
 * here too, and both decoders ask it before they lay out pixels.
 */
#include "images/picture_file.h"

namespace korvel::images {

PictureFormat picture_format(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return PictureFormat::png;
  if (bytes.starts_with("\xFF\xD8\xFF")) return PictureFormat::jpeg;
  return PictureFormat::unknown;
}

const char* picture_format_name(PictureFormat format) {
  switch (format) {
    case PictureFormat::png:
      return "PNG";
    case PictureFormat::jpeg:
      return "JPEG";
    case PictureFormat::unknown:
      break;
  }
  return "unknown";
}

std::string size_refusal(long long width, long long height) {
  if (width <= 0 || height <= 0) return "it holds no pixels";
  // The product is taken in long long, where the sides a decoder passes cannot overflow it. 8192 x
  // 8192 is exactly the limit and passes; 8193 x 8192 is refused.
  if (width * height <= max_picture_pixels) return "";
  return "its " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels are more than the " + std::to_string(max_picture_pixels) + " read";
}

bool decode_picture(std::string_view bytes, int at_least_width, int at_least_height,
                    DecodedPicture& out, std::string& error) {
  out = DecodedPicture{};
  switch (picture_format(bytes)) {
    case PictureFormat::png:
      return decode_png_picture(bytes, out, error);
    case PictureFormat::jpeg:
      return decode_jpeg_picture(bytes, at_least_width, at_least_height, out, error);
    case PictureFormat::unknown:
      break;
  }
  error = "it is neither a PNG nor a JPEG picture (its first bytes say neither)";
  return false;
}

}  // namespace korvel::images

// The picture readers (PNG through libpng, JPEG through libjpeg-turbo) on
// bytes of any content, then the fitting to the screen. Whatever the bytes:
// a refusal says why in printable words and leaves no pixels; a picture is
// as large as it says, within the limit, and fits to any size.
#include <cstdint>
#include <string>
#include <string_view>

#include "art/picture.h"
#include "fuzz/checks.h"
#include "images/picture_file.h"

using korvel::fuzz::check;
using korvel::fuzz::only_printable;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  korvel::images::DecodedPicture decoded;
  std::string error;
  // The screen's size, or a small one, so that JPEG's own scaling is tried.
  const bool small = size % 2 == 0;
  if (!korvel::images::decode_picture(bytes, small ? 16 : 640, small ? 10 : 400, decoded, error)) {
    check(!error.empty() && only_printable(error), "a refusal without a printable reason");
    check(decoded.picture.rgb.empty(), "pixels kept after a refusal");
    return 0;
  }
  const korvel::art::Picture& picture = decoded.picture;
  check(picture.width >= 1 && picture.height >= 1, "a picture of no pixels");
  check(
      static_cast<long long>(picture.width) * picture.height <= korvel::images::max_picture_pixels,
      "a picture past the limit");
  check(picture.rgb.size() == static_cast<std::size_t>(picture.width) * picture.height * 3,
        "pixels that are not width x height");
  check(picture.width <= decoded.file_width && picture.height <= decoded.file_height,
        "decoded larger than the file says");
  const auto fit = static_cast<korvel::art::PictureFit>(size % 3);
  const korvel::art::Picture fitted = korvel::art::fit_picture(picture, fit, 80, 50);
  check(fitted.width == 80 && fitted.height == 50 && fitted.rgb.size() == 80u * 50 * 3,
        "a fitted picture of the wrong size");
  return 0;
}

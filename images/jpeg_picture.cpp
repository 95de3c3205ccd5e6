// JPEG through libjpeg-turbo. Its errors come back through a jump instead of
// ending the program; a file that ends early is an error rather than the grey
// the library would fill in; big files are decoded at a fraction of their
// size (the library's own scaling) when the screen needs no more.
#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs size_t and FILE first.
#include <jerror.h>
#include <jpeglib.h>

#include "images/picture_file.h"

namespace korvel::images {
namespace {

// Progressive files may hold many scans; real ones hold a dozen or so.
constexpr int max_scans = 500;

struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
  bool cut_short = false;
};

[[noreturn]] void on_error(j_common_ptr info) {
  auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
  (*info->err->format_message)(info, trap->message);
  std::longjmp(trap->jump, 1);
}

void on_message(j_common_ptr info, int level) {
  auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
  // Level -1 is a warning about the data; the end of the data coming early
  // is the one that means the picture is not all there.
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) trap->cut_short = true;
}

struct ScanLimit {
  jpeg_progress_mgr manager;
  j_decompress_ptr info;
};

void on_progress(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  if (info->is_decompressor && info->input_scan_number > max_scans) {
    auto* trap = reinterpret_cast<ErrorTrap*>(common->err);
    std::snprintf(trap->message, sizeof trap->message, "it holds more than %d scans", max_scans);
    std::longjmp(trap->jump, 1);
  }
}

// CMYK as Adobe's writers store it (inverted) or plain, to RGB.
void cmyk_row_to_rgb(const std::uint8_t* in, std::uint8_t* out, int width, bool inverted) {
  for (int x = 0; x < width; ++x) {
    int c = in[4 * x], m = in[4 * x + 1], y = in[4 * x + 2], k = in[4 * x + 3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    out[3 * x] = static_cast<std::uint8_t>(c * k / 255);
    out[3 * x + 1] = static_cast<std::uint8_t>(m * k / 255);
    out[3 * x + 2] = static_cast<std::uint8_t>(y * k / 255);
  }
}

}  // namespace

bool decode_jpeg_picture(std::string_view bytes, int at_least_width, int at_least_height,
                         DecodedPicture& out, std::string& error) {
  out.format = PictureFormat::jpeg;
  jpeg_decompress_struct info;
  ErrorTrap trap;
  ScanLimit limit;
  std::vector<std::uint8_t> row;
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = on_error;
  trap.manager.emit_message = on_message;
  jpeg_create_decompress(&info);
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    out.picture = art::Picture{};
    error = std::string("not a JPEG picture that can be read: ") + trap.message;
    return false;
  }
  limit.manager.progress_monitor = on_progress;
  limit.info = &info;
  info.progress = &limit.manager;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  out.file_width = static_cast<int>(info.image_width);
  out.file_height = static_cast<int>(info.image_height);
  out.grey = info.jpeg_color_space == JCS_GRAYSCALE;
  if (std::string refusal = size_refusal(info.image_width, info.image_height); !refusal.empty()) {
    jpeg_destroy_decompress(&info);
    error = refusal;
    return false;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  // The largest reduction (1/2, 1/4, 1/8) that still leaves the size asked for.
  info.scale_num = 1, info.scale_denom = 1;
  for (unsigned denominator : {8u, 4u, 2u}) {
    if (info.image_width / denominator >= static_cast<unsigned>(at_least_width) &&
        info.image_height / denominator >= static_cast<unsigned>(at_least_height)) {
      info.scale_denom = denominator;
      break;
    }
  }
  jpeg_start_decompress(&info);
  art::Picture& picture = out.picture;
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  picture.rgb.assign(static_cast<std::size_t>(picture.width) * picture.height * 3, 0);
  row.resize(static_cast<std::size_t>(picture.width) * info.output_components);
  const bool inverted = info.saw_Adobe_marker;
  while (info.output_scanline < info.output_height) {
    std::uint8_t* line =
        &picture.rgb[static_cast<std::size_t>(info.output_scanline) * picture.width * 3];
    JSAMPROW rows[1] = {cmyk ? row.data() : line};
    jpeg_read_scanlines(&info, rows, 1);
    if (cmyk) cmyk_row_to_rgb(row.data(), line, picture.width, inverted);
    if (trap.cut_short) break;
  }
  if (trap.cut_short) {
    jpeg_destroy_decompress(&info);
    picture = art::Picture{};
    error = "it ends before its picture does (cut short?)";
    return false;
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace korvel::images

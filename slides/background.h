// Background files (.DEB): 7 header bytes, then the 4000 bytes of one screen.
// Bytes after the first 4007 (a SAUCE record, say) are not read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pc.h"

namespace korvel {

inline constexpr std::size_t background_header_size = 7;
inline constexpr std::size_t background_file_size = background_header_size + screen_bytes;

// The 7-byte header of a colour text screen saved with BSAVE (marker, segment
// 0xB800, offset 0, length 4000): what a background's header should hold,
// although the show never reads it.
inline constexpr std::uint8_t bsave_header[background_header_size] = {0xFD, 0x00, 0xB8, 0x00,
                                                                      0x00, 0xA0, 0x0F};

// A background is a screen's cells; its blink mode is not in the file (the
// slide's text picks how bit 7 shows) and stays as it was.
using BackgroundImage = Screen;

// The one image of the running show: the slide sequence loads it, the
// transitions, the shell and the blank screen put it on the screen.
extern BackgroundImage background_image;

// 1 when the bytes of a file hold a whole image (at least 4007 bytes), which
// then fills `image`; 0 otherwise, and `image` is left as it was.
int parse_background(const std::uint8_t* bytes, std::size_t size, BackgroundImage& image);

// What reading the file at path gives: ok, or why there is no image (a file
// shorter than 4007 bytes reads as too_short).
enum class BackgroundResult { ok, too_short, file_error };
struct BackgroundLoad {
  BackgroundResult result = BackgroundResult::file_error;
  FileStatus file = FileStatus::ok;  // why, for file_error
  std::size_t size = 0;              // bytes read, at most 4007
};
BackgroundLoad read_background(const char* path, BackgroundImage& image);

// 1 when the image was filled from the file, 0 when the load failed: no
// such regular file, fewer than 4007 bytes, or a read error.
int load_background(const char* path, BackgroundImage& image);

}  // namespace korvel

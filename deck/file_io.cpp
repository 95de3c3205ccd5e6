/*
 * Moves whole files between disk and memory for the subcommands, and packs or unpacks the SAUCE
 * record that may follow a background's cells. Reads and writes go through shared helpers, whose
 * failures come back to the caller as text in `error`. What background_file lays out,
 * background_sauce takes apart again.
 */
#include "deck/file_io.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/pc.h"
#include "slides/background.h"

namespace korvel::deck {

bool read_whole_file(const std::string& path, std::string& bytes, std::string& error) {
  std::vector<std::uint8_t> read;
  FileStatus status = read_file(path.c_str(), max_input_bytes, -1, read, true);
  if (status == FileStatus::too_large) {
    // The shift turns bytes back into megabytes: 64u << 20 prints as 64.
    error = "it is bigger than " + std::to_string(max_input_bytes >> 20) + " MB";
    return false;
  }
  if (status != FileStatus::ok) {
    error = file_status_text(status);
    return false;
  }
  bytes.assign(read.begin(), read.end());
  return true;
}

bool write_whole_file(const std::string& path, std::string_view bytes, std::string& error,
                      const std::vector<std::string>& inputs) {
  return replace_file(path, bytes, inputs, error);
}

std::string background_file(const Screen& screen, const art::Sauce& sauce) {
  std::string bytes(std::begin(bsave_header), std::end(bsave_header));
  bytes.append(screen.cells.begin(), screen.cells.end());
  if (!sauce.present) return bytes;
  // No SAUCE type names a screen image with its BSAVE header: the type is
  // left at none, and the size says what the cells are.
  art::Sauce kept = sauce;
  kept.data_type = kept.file_type = 0;
  kept.tinfo[0] = screen_columns;
  kept.tinfo[1] = screen_rows;
  kept.tinfo[2] = kept.tinfo[3] = 0;
  // Taken before the record is appended, so it counts the header and cells alone.
  kept.file_size = static_cast<std::uint32_t>(bytes.size());
  return bytes + art::sauce_bytes(kept);
}

art::Sauce background_sauce(std::string_view background_file) {
  // A file this short ends with its cells, so there is no record to split off.
  if (background_file.size() <= background_file_size) return {};
  return art::split_sauce(background_file).sauce;
}

std::string file_stem(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

std::string file_extension(const std::string& path) {
  return std::filesystem::path(path).extension().string();
}

}  // namespace korvel::deck

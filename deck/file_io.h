// Whole files in and out, for the art files and the files the tool writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "art/import.h"

namespace korvel::deck {

// The biggest art or source file read: far beyond any screen's worth.
inline constexpr std::size_t max_input_bytes = 64u << 20;

// False with the reason when the path is not a regular file the tool can
// read whole (a FIFO or a device is refused, as the show refuses them).
bool read_whole_file(const std::string& path, std::string& bytes, std::string& error);
// False with the reason when the file cannot be written. The old file stays
// whole until the new one is written (a new file beside it, then a rename);
// a symbolic link, anything but a regular file, and any of `inputs` are
// refused.
bool write_whole_file(const std::string& path, std::string_view bytes, std::string& error,
                      const std::vector<std::string>& inputs = {});

// The bytes of a background file holding these cells: the screen-image
// header, then the 4000 bytes. When the art had a SAUCE record, a record
// follows them with what it says of the picture (title, author, group, date,
// comments, letter spacing, aspect ratio, font), so that korvel-deck export
// gives it back to the editors; the show reads only the first 4007 bytes.
std::string background_file(const Screen& screen, const art::Sauce& sauce = {});

// The record a background file carries after its cells; not present when it
// has none.
art::Sauce background_sauce(std::string_view background_file);

// "dir/name.ans" -> "name"; "dir/name.ans" -> ".ans".
std::string file_stem(const std::string& path);
std::string file_extension(const std::string& path);

}  // namespace korvel::deck

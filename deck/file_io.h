// Whole files in and out, for the art files and the files the tool writes.
#pragma once

#include <string>
#include <string_view>

namespace korvel::deck {

// The biggest art or source file read: far beyond any screen's worth.
inline constexpr std::size_t max_input_bytes = 64u << 20;

// False with the reason (as strerror says it) when the file cannot be read.
bool read_whole_file(const std::string& path, std::string& bytes, std::string& error);
bool write_whole_file(const std::string& path, std::string_view bytes, std::string& error);

// "dir/name.ans" -> "name"; "dir/name.ans" -> ".ans".
std::string file_stem(const std::string& path);
std::string file_extension(const std::string& path);

// Text for the terminal from code page 437 bytes (titles, authors, comments):
// every byte as its glyph, so none can act as a control byte.
std::string printable(std::string_view cp437);

}  // namespace korvel::deck

// The font file's own bytes, for pages that carry the font with them.
#pragma once

#include <string>

namespace korvel {

// At most 16 MiB: no font the exports can use is larger.
bool read_font_file(const std::string& path, std::string& bytes, std::string& error);

}  // namespace korvel

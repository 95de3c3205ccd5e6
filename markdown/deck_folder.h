// Writing a converted deck into a folder.
#pragma once

#include <string>
#include <vector>

#include "markdown/convert.h"

namespace korvel::markdown {

// The file in a folder that names the slide files a conversion wrote there,
// so that the next conversion takes away the ones it no longer writes (and
// nothing else).
inline constexpr const char* manifest_name = ".korvel-markdown";

// Writes the files (creating the folder), after taking away those the
// previous conversion into it wrote. False with the reason.
bool write_deck_folder(const std::string& folder, const Conversion& conversion, std::string& error);

}  // namespace korvel::markdown

// Writing a converted deck into a folder, and the folders the show keeps for
// the markdown files it is given to play.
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

// True when the pattern names an existing markdown file (.md or .markdown,
// any case).
bool is_markdown_file(const std::string& pattern);

// $XDG_CACHE_HOME/korvel, else ~/.cache/korvel; empty when neither is known.
std::string cache_root();

// Converts the markdown file into a folder of its own under the cache root,
// named by a hash of its bytes, its folder and the converter's version; a
// folder already made for the same source is used as it is. `folder` is
// the deck's folder; the warnings of a new conversion go to `messages`.
bool convert_into_cache(const std::string& markdown_path, std::string& folder,
                        std::vector<std::string>& messages, std::string& error);

// Every pattern that names a markdown file becomes the pattern of its
// converted slides; the others stay as they are. False after writing the
// reason to standard error, prefixed with the program's name.
bool expand_markdown_patterns(std::vector<std::string>& patterns, const char* program);

}  // namespace korvel::markdown

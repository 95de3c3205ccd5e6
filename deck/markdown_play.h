// Markdown decks for the show: a markdown file given to korvel or
// korvel-headless is converted (by korvel-deck, which they start) into a
// folder of its own under the cache and played from there, and the pictures
// a deck names become backgrounds.
#pragma once

#include <string>
#include <vector>

#include "markdown/convert.h"

namespace korvel::deck {

// The file in a folder that names the slide files a conversion wrote there,
// so that the next conversion takes away the ones it no longer writes (and
// nothing else).
inline constexpr const char* manifest_name = ".korvel-markdown";

// The slides into the folder (made when missing), each through the tool's
// safe write, none over one of `inputs`; first the files the last conversion
// into it wrote, and only those, go. False with the reason.
bool write_markdown_slides(const std::string& folder, const std::vector<std::string>& inputs,
                           const markdown::Conversion& conversion, std::string& error);

// Puts each requested picture's cells in its slide's background and sets its
// text file's field 6 to what attribute bit 7 means there. A picture that
// cannot be read leaves the theme's background, with a warning.
void fill_pictures(markdown::Conversion& conversion);

// $XDG_CACHE_HOME/korvel, else ~/.cache/korvel; empty when neither is known.
std::string cache_root();

// Converts the markdown file into a folder of its own under the cache root,
// named by a hash of its bytes, its folder and the converter's version; a
// folder already made for the same source is used as it is. A `followed`
// deck (korvel --watch) has one folder named by its path instead, converted
// again in place when the source changed. `folder` is the deck's folder;
// the warnings of a new conversion go to `messages`.
bool convert_into_cache(const std::string& markdown_path, bool followed, std::string& folder,
                        std::vector<std::string>& messages, std::string& error);

// korvel-deck markdown --cache [--followed] TALK.md, for the show: converts
// into the cache and writes on standard output, each a letter and its text
// ended by a NUL, M for each warning, then F and the folder, or E and why
// there is none. The exit status: 0 with a folder, 1 without.
int markdown_cache_reply(const std::string& markdown_path, bool followed);

}  // namespace korvel::deck

// Markdown decks for the show: a markdown file given to korvel or
// korvel-headless is converted into a folder of its own under the cache and
// played from there, and the pictures a deck names become backgrounds.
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

// True when the pattern names an existing markdown file (.md or .markdown,
// any case).
bool is_markdown_file(const std::string& pattern);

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

// Every pattern that names a markdown file becomes the pattern of its
// converted slides; the others stay as they are. False after writing the
// reason to standard error, prefixed with the program's name.
bool expand_markdown_patterns(std::vector<std::string>& patterns, const char* program,
                              bool followed = false);

// With korvel --watch: the markdown files among the patterns are followed
// (inotify, watched in the host's event wait), and a saved edit of one, or
// of the art and pictures it names, converts it again into its folder, where
// the show's own following brings the slides to the screen. A source that no
// longer converts leaves the slides as they were. False with the reason when
// the files cannot be followed.
bool follow_markdown_sources(const std::vector<std::string>& markdown_paths, std::string& why);

// The markdown files among the patterns.
std::vector<std::string> markdown_patterns(const std::vector<std::string>& patterns);

}  // namespace korvel::deck

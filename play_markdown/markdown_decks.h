// Markdown decks for the show: a markdown file given to korvel or
// korvel-headless is converted by korvel-deck (the program that links the
// markdown reader, the themes and the picture decoders) into a folder of its
// own under the cache, and played from there. The show itself links none of
// that: it starts `korvel-deck markdown --cache` and reads where the slides
// went.
#pragma once

#include <string>
#include <vector>

namespace korvel {

// How long a conversion may take before the show gives up on it.
inline constexpr long markdown_conversion_limit_ms = 60'000;

// True when the pattern names an existing markdown file (.md or .markdown,
// any case).
bool is_markdown_file(const std::string& pattern);

// The markdown files among the patterns.
std::vector<std::string> markdown_patterns(const std::vector<std::string>& patterns);

// Converts through korvel-deck, waiting at most the limit: the folder of the
// slides, the conversion's warnings in `messages`; false with the reason.
bool convert_markdown_deck(const std::string& markdown_path, bool followed, std::string& folder,
                           std::vector<std::string>& messages, std::string& error);

// Every pattern that names a markdown file becomes the pattern of its
// converted slides; the others stay as they are. The warnings go to
// standard error, prefixed with the program's name; false after writing
// the reason there too.
bool expand_markdown_patterns(std::vector<std::string>& patterns, const char* program,
                              bool followed = false);

// With korvel --watch: the markdown files among the patterns are followed
// (inotify, watched in the host's event wait), and a saved edit of one, or
// of the art and pictures it names, converts it again into its folder, where
// the show's own following brings the slides to the screen. The conversion
// runs beside the show, never waited on; a source that no longer converts
// leaves the slides as they were. False with the reason when the files
// cannot be followed.
bool follow_markdown_sources(const std::vector<std::string>& markdown_paths, std::string& why);

}  // namespace korvel

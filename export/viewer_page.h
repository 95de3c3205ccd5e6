// The page viewers of a broadcast open: one screen, drawn with the HTML
// export's own style and cell looks (export/html_page.h), which the page's
// script (audience/web/viewer.js) keeps up to date from the stream.
#pragma once

#include <string>

namespace korvel {

// The page with the script's text in it; font_url as the page's server
// names the font.
std::string viewer_page(const std::string& font_url, const std::string& script);

}  // namespace korvel

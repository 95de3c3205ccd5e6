// What the host learns of the terminal before the show: its terminfo entry
// and the character set that the locale (or --charset) asks for.
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/tty.h"

namespace korvel {

void read_terminal_caps(TerminalHostState& h) {
  const char* term = std::getenv("TERM");
  h.terminfo = read_terminfo(term);
  h.refusal = terminal_refusal(term, h.terminfo);
  // The codeset is the locale's; the program itself keeps the C locale, so
  // that nothing else it does changes with the user's settings.
  const char* codeset = nullptr;
  if (std::setlocale(LC_CTYPE, "") != nullptr) codeset = nl_langinfo(CODESET);
  const Charset charset = choose_charset(h.options.charset, codeset);
  std::setlocale(LC_CTYPE, "C");
  if (charset == Charset::ascii) {
    h.caps.glyphs = ascii_glyph_caps(h.terminfo.acs_on.c_str(), h.terminfo.acs_off.c_str(),
                                     h.terminfo.acs_pairs.c_str());
  }
}

ColorDepth choose_color_depth(ColorDepth requested, const char* colorterm, const char* term) {
  if (requested != ColorDepth::automatic) return requested;
  if (colorterm != nullptr &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
    return ColorDepth::truecolor;
  }
  if (term != nullptr && std::strstr(term, "256color") != nullptr) return ColorDepth::palette256;
  return ColorDepth::basic16;
}

std::string terminal_host_refusal() { return terminal_host().refusal; }

ColorDepth terminal_host_colors() { return terminal_host().depth; }

}  // namespace korvel

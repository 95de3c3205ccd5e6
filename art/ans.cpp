#include "art/ans.h"

#include <algorithm>

#include "art/colour.h"
#include "art/pen.h"
#include "screen/palette.h"

namespace korvel::art {
namespace {

constexpr int max_parameters = 16;
constexpr int max_parameter_value = 9999;

struct Sgr {
  int foreground = 7;  // ANSI numbers
  int background = 0;
  bool bold = false, blink = false, inverse = false;
  int true_foreground = -1;  // PC colours from 24-bit escapes, -1 when unset
  int true_background = -1;
};

struct AnsState {
  Pen pen;
  Sgr sgr;
  int saved_row = 0, saved_column = 0;
};

// A control sequence: ESC [, parameter bytes, intermediate bytes, one final
// byte. Only plain ones (digits and semicolons, no intermediates) are acted on.
struct Csi {
  int parameters[max_parameters] = {};
  int count = 0;
  char final = 0;
  bool plain = true;
};

std::uint8_t sgr_attribute(const Sgr& sgr) {
  int foreground =
      sgr.true_foreground >= 0 ? sgr.true_foreground : ansi_index_of_pc_colour(sgr.foreground);
  int background =
      sgr.true_background >= 0 ? sgr.true_background : ansi_index_of_pc_colour(sgr.background);
  if (sgr.bold) foreground |= 8;
  if (sgr.blink) background |= 8;
  if (sgr.inverse) {
    int swapped = (foreground & 7) | (background & 8);
    foreground = (background & 7) | (foreground & 8);
    background = swapped;
  }
  return static_cast<std::uint8_t>(background << 4 | foreground);
}

// The bytes after ESC [; returns how many belong to the sequence. A byte
// that cannot stand in one ends it unfinished (final 0) and is read again as
// text or control, as is the end of the file.
std::size_t parse_csi(std::string_view rest, Csi& csi) {
  std::size_t at = 0;
  bool intermediate = false;
  csi.count = 1;
  for (; at < rest.size(); ++at) {
    auto byte = static_cast<std::uint8_t>(rest[at]);
    if (byte >= 0x40 && byte <= 0x7E) {
      csi.final = static_cast<char>(byte);
      return at + 1;
    }
    if (byte >= 0x20 && byte <= 0x2F) {
      intermediate = true;
      csi.plain = false;
    } else if (byte < 0x30 || byte > 0x3F || intermediate) {
      return at;
    } else if (byte >= '0' && byte <= '9') {
      int& value = csi.parameters[csi.count - 1];
      value = std::min(value * 10 + (byte - '0'), max_parameter_value);
    } else if (byte == ';') {
      if (csi.count < max_parameters) ++csi.count;
    } else {
      csi.plain = false;  // sub-parameters and private markers
    }
  }
  return at;
}

int count_or_one(const Csi& csi, int index) {
  return std::max(index < csi.count ? csi.parameters[index] : 0, 1);
}

void warn_true_colour(ArtImage& image) {
  warn(image, "24-bit colours are drawn in the nearest of the 16 VGA colours");
}

int reduce_colour(AnsState& state, int red, int green, int blue, bool background) {
  warn_true_colour(*state.pen.image);
  return nearest_pc_colour(red, green, blue, background && !state.pen.image->ice ? 8 : 16);
}

// 38;5;N and 38;2;R;G;B (and 48 for the background); returns the parameters used.
int extended_colour(AnsState& state, const Csi& csi, int at, bool background) {
  int red = 0, green = 0, blue = 0, used = 0;
  if (csi.parameters[at + 1] == 5 && at + 2 < csi.count) {
    xterm_rgb(std::min(csi.parameters[at + 2], 255), red, green, blue);
    used = 2;
  } else if (csi.parameters[at + 1] == 2 && at + 4 < csi.count) {
    red = std::min(csi.parameters[at + 2], 255);
    green = std::min(csi.parameters[at + 3], 255);
    blue = std::min(csi.parameters[at + 4], 255);
    used = 4;
  } else {
    return csi.count;  // malformed: the rest of the sequence means nothing
  }
  int colour = reduce_colour(state, red, green, blue, background);
  (background ? state.sgr.true_background : state.sgr.true_foreground) = colour;
  if (background) state.sgr.blink = false;
  if (!background) state.sgr.bold = false;
  return used;
}

void select_graphic_rendition(AnsState& state, const Csi& csi) {
  Sgr& sgr = state.sgr;
  for (int i = 0; i < csi.count; ++i) {
    int p = csi.parameters[i];
    if (p == 0)
      sgr = Sgr{};
    else if (p == 1)
      sgr.bold = true;
    else if (p == 5)
      sgr.blink = true;
    else if (p == 7)
      sgr.inverse = true;
    else if (p == 22)
      sgr.bold = false;
    else if (p == 25)
      sgr.blink = false;
    else if (p == 27)
      sgr.inverse = false;
    else if (p >= 30 && p <= 37)
      sgr.foreground = p - 30, sgr.true_foreground = -1;
    else if (p == 39)
      sgr.foreground = 7, sgr.true_foreground = -1;
    else if (p >= 40 && p <= 47)
      sgr.background = p - 40, sgr.true_background = -1;
    else if (p == 49)
      sgr.background = 0, sgr.true_background = -1;
    else if ((p == 38 || p == 48) && i + 1 < csi.count)
      i += extended_colour(state, csi, i, p == 48);
  }
  state.pen.attribute = sgr_attribute(sgr);
}

// PabloDraw's ESC [ 0 ; R ; G ; B t (background) and ESC [ 1 ; ... t (foreground).
void pablodraw_colour(AnsState& state, const Csi& csi) {
  if (csi.count != 4 || csi.parameters[0] > 1) return;
  bool background = csi.parameters[0] == 0;
  int colour =
      reduce_colour(state, std::min(csi.parameters[1], 255), std::min(csi.parameters[2], 255),
                    std::min(csi.parameters[3], 255), background);
  (background ? state.sgr.true_background : state.sgr.true_foreground) = colour;
  state.pen.attribute = sgr_attribute(state.sgr);
}

void clear_screen(AnsState& state) {
  Canvas& canvas = state.pen.image->canvas;
  canvas.cells.clear();
  canvas.height = 0;
  state.pen.row = state.pen.column = 0;
}

void move_to(Pen& pen, int row, int column) {
  pen.row = std::clamp(row, 0, max_height(pen.image->canvas));
  pen.column = std::clamp(column, 0, pen.image->canvas.width - 1);
}

void control_sequence(AnsState& state, const Csi& csi) {
  Pen& pen = state.pen;
  // A line end after a colour change still follows the wrap; after a move
  // it does not.
  if (csi.final != 'm' && csi.final != 't') pen.wrapped = false;
  switch (csi.final) {
    case 'H':
    case 'f':
      if (count_or_one(csi, 1) > pen.image->canvas.width && !pen.image->sauce.present &&
          pen.image->past_the_edge++ == 0)
        pen.image->past_the_edge_column = count_or_one(csi, 1);
      return move_to(pen, count_or_one(csi, 0) - 1, count_or_one(csi, 1) - 1);
    case 'A':
      return move_to(pen, pen.row - count_or_one(csi, 0), pen.column);
    case 'B':
      return pen_down(pen, count_or_one(csi, 0));
    case 'C':
      return move_to(pen, pen.row, pen.column + count_or_one(csi, 0));
    case 'D':
      return move_to(pen, pen.row, pen.column - count_or_one(csi, 0));
    case 's':
      state.saved_row = pen.row, state.saved_column = pen.column;
      return;
    case 'u':
      pen.row = state.saved_row, pen.column = state.saved_column;
      return;
    case 'J':
      if (csi.parameters[0] == 2) clear_screen(state);
      return;
    case 'm':
      return select_graphic_rendition(state, csi);
    case 't':
      return pablodraw_colour(state, csi);
    default:
      return;  // K (erase in line), h, l, p and the rest change no cell
  }
}

// The bytes an escape takes, its ESC included. ESC [ starts a control
// sequence; ESC, intermediates and a final byte are an escape sequence of
// their own; an ESC before anything else stands alone and is dropped.
std::size_t escape(std::string_view rest, AnsState& state) {
  if (rest.size() > 1 && rest[1] == '[') {
    Csi csi;
    std::size_t taken = 2 + parse_csi(rest.substr(2), csi);
    if (csi.final != 0 && csi.plain) control_sequence(state, csi);
    return taken;
  }
  std::size_t at = 1;
  while (at < rest.size() && rest[at] >= 0x20 && rest[at] <= 0x2F) ++at;
  if (at < rest.size() && rest[at] >= 0x30 && rest[at] <= 0x7E) return at + 1;
  return 1;
}

}  // namespace

void read_ans(std::string_view body, ArtImage& image) {
  AnsState state;
  state.pen.image = &image;
  for (std::size_t at = 0; at < body.size();) {
    auto byte = static_cast<std::uint8_t>(body[at]);
    if (byte == 0x1A) break;
    pen_wrap(state.pen);
    if (byte == 0x1B) {
      at += escape(body.substr(at), state);
      continue;
    }
    if (byte == '\n')
      pen_line_feed(state.pen);
    else if (byte == '\t')
      pen_tab(state.pen);
    else if (byte != '\r')
      pen_draw(state.pen, byte);
    ++at;
  }
}

}  // namespace korvel::art

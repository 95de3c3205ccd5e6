/*
 * Draws stored slide text into screen memory, reading its colour escapes on the way.
 * render_line_at takes one byte per cell, and before each one read_escape consumes any escapes and
 * updates the shared attr_state, so a colour set in one line carries over to the next line drawn.
 * read_line_shape runs the same escape reader on a private state, which keeps its account of a
 * line in step with the drawing without touching the screen or the colour in force.
 */
#include "render/render_line.h"

#include "platform/pc.h"
#include "render/attr_state.h"
#include "slides/slide_text.h"

namespace korvel {

namespace {

constexpr std::uint8_t esc = 0x1B;

std::uint8_t default_attribute() {
  return static_cast<std::uint8_t>(slide_text.header.default_attr & 0xFF);
}

// An ANSI colour digit names the PC colour with its three bits reversed.
std::uint8_t pc_colour(std::uint8_t digit) {
  // Red is '1' in ANSI and 4 on the PC; '3' (binary 011) becomes 6 (110), and '2' and '5' keep
  // their values.
  unsigned d = digit - '0';
  return static_cast<std::uint8_t>(((d & 1) << 2) | (d & 2) | ((d & 4) >> 2));
}

bool is_colour_digit(std::uint8_t byte) { return byte >= '0' && byte <= '7'; }

// '3' or '4' and the byte after it, consumed whatever it is but the NUL.
const std::uint8_t* apply_colour(const std::uint8_t* at, bool background, AttrState& state) {
  // All three colour bits are set first, then the mask clears those the digit lacks. The mask also
  // clears the bright or blink bit of that half: 0x1E with "31" goes to 0x1F, then 0x14. A byte
  // that is no colour digit leaves the bits set, giving 0x1F.
  state.attribute |= background ? 0x70 : 0x07;
  std::uint8_t digit = *at;
  if (digit == 0) return at;
  if (is_colour_digit(digit)) {
    std::uint8_t colour = pc_colour(digit);
    state.attribute &= background ? static_cast<std::uint8_t>(0x0F | (colour << 4))
                                  : static_cast<std::uint8_t>(0xF0 | colour);
  }
  return at + 1;
}

// One parameter: a single byte, which a NUL never is (the line ends there).
const std::uint8_t* apply_parameter(const std::uint8_t* at, AttrState& state) {
  // Numbers of several digits are not read as one: in "[10m" the '1' turns bold on, and "0m" then
  // shows as text.
  std::uint8_t parameter = *at;
  if (parameter == 0) return at;
  ++at;
  switch (parameter) {
    case '0':
      state = AttrState{default_attribute(), 0x00, 0x00};
      break;
    case '1':
      state.bold_bit = 0x08;
      break;
    case '3':
    case '4':
      return apply_colour(at, parameter == '4', state);
    case '5':
      state.blink_bit = 0x80;
      break;
    case '7':
      state.attribute = static_cast<std::uint8_t>((state.attribute << 4) | (state.attribute >> 4));
      break;
    case '8':
      state.attribute |= state.attribute >> 4;
      break;
  }
  return at;
}

// Must list the same bytes as the switch in apply_parameter, or the count of unknown parameters
// goes wrong.
bool is_known_parameter(std::uint8_t parameter) {
  switch (parameter) {
    case '0':
    case '1':
    case '3':
    case '4':
    case '5':
    case '7':
    case '8':
      return true;
  }
  return false;
}

void note_parameter(EscapeReading* note, std::uint8_t parameter) {
  if (!note || parameter == 0) return;
  ++note->parameters;
  if (!is_known_parameter(parameter)) ++note->unknown;
}

// Called on an ESC; returns the position after the sequence. A note, when
// given, is told what the sequence held.
const std::uint8_t* read_escape(const std::uint8_t* at, AttrState& state, EscapeReading* note) {
  const std::uint8_t* start = at;
  ++at;
  const bool bracket = *at == '[' || *at == ';';
  if (bracket) {
    // On each turn at stands on the '[' or ';' before a parameter.
    do {
      note_parameter(note, at[1]);
      at = apply_parameter(at + 1, state);
      // Put back after each parameter because a colour change may have masked them out: "[1;31m"
      // on 0x07 gives 0x0F, then 0x04, and the bold bit makes it 0x0C.
      state.attribute |= state.bold_bit;
      state.attribute |= state.blink_bit;
    } while (*at == ';');
  }
  const bool ended = *at == 'm' || *at == 'M';
  if (ended) ++at;
  if (note) {
    note->offset = static_cast<int>(start - note->line);
    note->length = static_cast<int>(at - start);
    note->bracket = bracket;
    note->ended = ended;
  }
  return at;
}

bool is_line_end(std::uint8_t byte) { return byte == 0 || byte == '\n' || byte == '\r'; }

// Past the escapes to the next byte to show, or to the byte that ends the
// line.
const std::uint8_t* next_text_byte(const std::uint8_t* at, AttrState& state) {
  while (*at == esc) at = read_escape(at, state, nullptr);
  return at;
}

}  // namespace

int render_line_at(std::int32_t column, std::int32_t row, const std::uint8_t* line) {
  int width = slide_text.header.line_width;
  std::uint8_t* screen = screen_memory();
  // Counted in cells from 0, so column 5 of row 2 is cell 84. It is 64 bits wide so that a far-off
  // row cannot overflow.
  std::int64_t position = (static_cast<std::int64_t>(row) - 1) * screen_columns + column - 1;
  const std::uint8_t* at = line;
  int end = -1;
  for (int cell = 0; cell < width; ++cell, ++position) {
    std::uint8_t character = ' ';
    if (at) {
      at = next_text_byte(at, attr_state);
      if (is_line_end(*at)) {
        // With "AB" and an LF, a width of 5 returns 2 and blanks three cells; a width of 2 returns
        // -1, as the LF is never reached.
        end = *at == 0 ? -1 : static_cast<int>(at - line);
        at = nullptr;
      } else {
        character = *at == '\t' ? ' ' : *at;
        ++at;
      }
    }
    // Tested only after the byte is read, so escapes in cells off the screen still change the
    // colour.
    if (position < 0 || position >= screen_cells) continue;
    screen[2 * position] = character;
    screen[2 * position + 1] = attr_state.attribute;
  }
  return end;
}

int render_line(std::int16_t column, std::int16_t row, const std::uint8_t* line) {
  return render_line_at(column, row, line);
}

LineShape read_line_shape(const std::uint8_t* line) {
  LineShape shape;
  AttrState scratch;
  const std::uint8_t* at = line;
  for (;;) {
    while (*at == esc) {
      EscapeReading note;
      // Set before the call, as read_escape measures the offset from it.
      note.line = line;
      at = read_escape(at, scratch, &note);
      shape.escapes.push_back(note);
    }
    if (is_line_end(*at)) break;
    ++shape.characters;
    if (*at != ' ' && *at != '\t') ++shape.nonblank;
    ++at;
  }
  shape.line_end = *at == 0 ? -1 : static_cast<int>(at - line);
  return shape;
}

}  // namespace korvel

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
  unsigned d = digit - '0';
  return static_cast<std::uint8_t>(((d & 1) << 2) | (d & 2) | ((d & 4) >> 2));
}

bool is_colour_digit(std::uint8_t byte) { return byte >= '0' && byte <= '7'; }

// '3' or '4' and the byte after it, consumed whatever it is but the NUL.
std::uint8_t* apply_colour(std::uint8_t* at, bool background) {
  AttrState& state = attr_state;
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
std::uint8_t* apply_parameter(std::uint8_t* at) {
  AttrState& state = attr_state;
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
      return apply_colour(at, parameter == '4');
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

// Called on an ESC; returns the position after the sequence.
std::uint8_t* read_escape(std::uint8_t* at) {
  ++at;
  if (*at == '[' || *at == ';') {
    do {
      at = apply_parameter(at + 1);
      attr_state.attribute |= attr_state.bold_bit;
      attr_state.attribute |= attr_state.blink_bit;
    } while (*at == ';');
  }
  if (*at == 'm' || *at == 'M') ++at;
  return at;
}

// Moves to the next byte to show, rewriting TAB and the first line end in
// place; nullptr once the line has ended.
std::uint8_t* next_text_byte(std::uint8_t* at) {
  while (*at == esc) at = read_escape(at);
  if (*at == '\t') *at = ' ';
  if (*at == '\n' || *at == '\r') *at = 0;
  return *at == 0 ? nullptr : at;
}

}  // namespace

void render_line_at(std::int32_t column, std::int32_t row, std::uint8_t* line) {
  int width = slide_text.header.line_width;
  std::uint8_t* screen = screen_memory();
  std::int64_t position = (static_cast<std::int64_t>(row) - 1) * screen_columns + column - 1;
  std::uint8_t* at = line;
  for (int cell = 0; cell < width; ++cell, ++position) {
    if (at) at = next_text_byte(at);
    std::uint8_t character = at ? *at++ : ' ';
    if (position < 0 || position >= screen_cells) continue;
    screen[2 * position] = character;
    screen[2 * position + 1] = attr_state.attribute;
  }
}

void render_line(std::int16_t column, std::int16_t row, std::uint8_t* line) {
  render_line_at(column, row, line);
}

}  // namespace korvel

// Turns the bytes a terminal sends into PC keys and mouse driver events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pc.h"

namespace korvel {

// Mouse motion in mickeys: a move of one text column or row is 8 mickeys,
// as one character cell is 8 pixels on the PC; one wheel step is one row.
inline constexpr int mickeys_per_column = 8;
inline constexpr int mickeys_per_row = 8;
inline constexpr int mickeys_per_wheel_step = 8;

// How long a lone Esc waits for the rest of a sequence before it counts as
// the Esc key.
inline constexpr std::int64_t escape_timeout_us = 50'000;

// answer: the terminal's reply to a primary device attributes request
// (CSI ? ... c), which it sends once it has taken every byte before it.
enum class InputKind : std::uint8_t { key, motion, press, answer };

struct InputEvent {
  InputKind kind = InputKind::key;
  KeyCode key = 0;  // a character, or a scan code shifted left by 8
  int dx = 0;       // motion in mickeys, positive to the right and downwards
  int dy = 0;
  int button = 0;  // press: 0 left, 1 right, 2 middle
  bool operator==(const InputEvent&) const = default;
};

enum class DecoderState : std::uint8_t { ground, utf8, esc, csi, csi_ignore, ss3, linux_key, x10 };

struct InputDecoder {
  DecoderState state = DecoderState::ground;
  std::uint8_t sequence[32] = {};  // parameter bytes of the sequence under way
  int length = 0;
  char32_t code_point = 0;  // UTF-8 under way
  int continuation = 0;     // UTF-8 bytes still to come
  std::int64_t last_byte_us = 0;
  int mouse_column = 0;  // last reported pointer cell, 0 before the first report
  int mouse_row = 0;
};

// Decodes bytes that arrived at now_us, appending events to out. A sequence
// may be split over several calls.
void decode_input(InputDecoder& decoder, const std::uint8_t* bytes, std::size_t count,
                  std::int64_t now_us, std::vector<InputEvent>& out);

// Called when no more bytes are there: a sequence that has waited timeout_us
// since its last byte ends, a lone Esc as the Esc key, anything else dropped.
void decode_idle(InputDecoder& decoder, std::int64_t now_us, std::int64_t timeout_us,
                 std::vector<InputEvent>& out);

// When decode_idle would end the sequence under way; -1 when there is none.
std::int64_t decoder_deadline(const InputDecoder& decoder, std::int64_t timeout_us);

}  // namespace korvel

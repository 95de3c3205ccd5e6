#include "terminal_codec/input_decoder.h"

#include "platform/key_codes.h"
#include "screen/cp437.h"

namespace korvel {
namespace {

enum class Action : std::uint8_t {
  drop,          // the byte means nothing
  character,     // the byte is the key's character
  backspace,     // DEL from the Backspace key
  utf8_lead,     // first byte of a longer character
  utf8_next,     // continuation byte
  utf8_broken,   // the character breaks off: drop it, see the byte afresh
  escape,        // an Esc that may start a sequence
  escape_again,  // Esc after Esc: the first was the key
  escape_then,   // Esc and then a key of its own
  start,         // a sequence's introducer
  collect,       // parameter or intermediate byte
  abort,         // the sequence breaks off: drop it, see the byte afresh
  csi_final,
  ignored_final,  // the end of a sequence too long for any key
  ss3_final,
  linux_final,
  x10_byte,  // one of the three bytes of an old-style mouse report
};

using S = DecoderState;
using A = Action;

struct Transition {
  std::uint8_t first;
  std::uint8_t last;
  Action action;
  DecoderState next;
};

constexpr Transition ground_table[] = {
    {0x00, 0x00, A::drop, S::ground},      {0x01, 0x1A, A::character, S::ground},
    {0x1B, 0x1B, A::escape, S::esc},       {0x1C, 0x7E, A::character, S::ground},
    {0x7F, 0x7F, A::backspace, S::ground}, {0x80, 0xC1, A::drop, S::ground},
    {0xC2, 0xF4, A::utf8_lead, S::utf8},   {0xF5, 0xFF, A::drop, S::ground},
};

constexpr Transition utf8_table[] = {
    {0x00, 0x7F, A::utf8_broken, S::ground},
    {0x80, 0xBF, A::utf8_next, S::utf8},
    {0xC0, 0xFF, A::utf8_broken, S::ground},
};

constexpr Transition esc_table[] = {
    {0x00, 0x1A, A::escape_then, S::ground}, {0x1B, 0x1B, A::escape_again, S::esc},
    {0x1C, 0x4E, A::escape_then, S::ground}, {'O', 'O', A::start, S::ss3},
    {0x50, 0x5A, A::escape_then, S::ground}, {'[', '[', A::start, S::csi},
    {0x5C, 0xFF, A::escape_then, S::ground},
};

// '$' ends rxvt's shifted keys (CSI 2 $), so it is a final byte here.
constexpr Transition csi_table[] = {
    {0x00, 0x1F, A::abort, S::ground},     {0x20, 0x23, A::collect, S::csi},
    {'$', '$', A::csi_final, S::ground},   {0x25, 0x3F, A::collect, S::csi},
    {0x40, 0x7E, A::csi_final, S::ground}, {0x7F, 0xFF, A::abort, S::ground},
};

// A sequence too long for any key: swallowed up to its final byte.
constexpr Transition csi_ignore_table[] = {
    {0x00, 0x1F, A::abort, S::ground},
    {0x20, 0x3F, A::drop, S::csi_ignore},
    {0x40, 0x7E, A::ignored_final, S::ground},
    {0x7F, 0xFF, A::abort, S::ground},
};

constexpr Transition ss3_table[] = {
    {0x00, 0x1F, A::abort, S::ground},
    {0x20, 0x3F, A::collect, S::ss3},
    {0x40, 0x7E, A::ss3_final, S::ground},
    {0x7F, 0xFF, A::abort, S::ground},
};

constexpr Transition linux_table[] = {
    {0x00, 0x1F, A::abort, S::ground},
    {0x20, 0x7E, A::linux_final, S::ground},
    {0x7F, 0xFF, A::abort, S::ground},
};

constexpr Transition x10_table[] = {
    {0x00, 0xFF, A::x10_byte, S::x10},
};

struct Table {
  const Transition* entries;
  std::size_t count;
};

template <std::size_t N>
constexpr Table table(const Transition (&entries)[N]) {
  return {entries, N};
}

// Indexed by DecoderState.
constexpr Table state_tables[] = {
    table(ground_table),     table(utf8_table), table(esc_table),   table(csi_table),
    table(csi_ignore_table), table(ss3_table),  table(linux_table), table(x10_table),
};

struct NumberedKey {
  int number;
  KeyCode key;
};

// CSI n ~ (VT220, xterm) and rxvt's CSI n $ ^ @ with modifiers.
constexpr NumberedKey tilde_keys[] = {
    {1, keys::home},      {2, keys::insert}, {3, keys::del},  {4, keys::end},  {5, keys::page_up},
    {6, keys::page_down}, {7, keys::home},   {8, keys::end},  {11, keys::f1},  {12, keys::f2},
    {13, keys::f3},       {14, keys::f4},    {15, keys::f5},  {17, keys::f6},  {18, keys::f7},
    {19, keys::f8},       {20, keys::f9},    {21, keys::f10}, {23, keys::f11}, {24, keys::f12},
};

struct LetterKey {
  std::uint8_t final_byte;
  KeyCode key;
};

// CSI x and CSI 1;m x (xterm); lower-case arrows are rxvt's shifted ones.
constexpr LetterKey csi_letter_keys[] = {
    {'A', keys::up},    {'B', keys::down}, {'C', keys::right},     {'D', keys::left},
    {'H', keys::home},  {'F', keys::end},  {'P', keys::f1},        {'Q', keys::f2},
    {'R', keys::f3},    {'S', keys::f4},   {'a', keys::up},        {'b', keys::down},
    {'c', keys::right}, {'d', keys::left}, {'Z', keys::shift_tab},
};

// SS3 x (xterm application cursor keys, F1-F4); lower-case arrows are
// rxvt's control ones.
constexpr LetterKey ss3_letter_keys[] = {
    {'A', keys::up},  {'B', keys::down}, {'C', keys::right}, {'D', keys::left}, {'H', keys::home},
    {'F', keys::end}, {'P', keys::f1},   {'Q', keys::f2},    {'R', keys::f3},   {'S', keys::f4},
    {'a', keys::up},  {'b', keys::down}, {'c', keys::right}, {'d', keys::left}, {'M', 13},
};

// The Linux console's CSI [ A .. CSI [ E.
constexpr LetterKey linux_keys[] = {
    {'A', keys::f1}, {'B', keys::f2}, {'C', keys::f3}, {'D', keys::f4}, {'E', keys::f5},
};

template <std::size_t N>
KeyCode find_letter(const LetterKey (&table)[N], std::uint8_t final_byte) {
  for (const LetterKey& k : table) {
    if (k.final_byte == final_byte) return k.key;
  }
  return keys::none;
}

KeyCode find_numbered(int number) {
  for (const NumberedKey& k : tilde_keys) {
    if (k.number == number) return k.key;
  }
  return keys::none;
}

struct Context {
  InputDecoder& d;
  std::vector<InputEvent>& out;
};

void emit_key(Context& c, KeyCode key) {
  if (key != keys::none) c.out.push_back({InputKind::key, key, 0, 0, 0});
}

// Parameters "n;m;..." as numbers (an empty one is 0); false when the
// sequence holds anything else, such as the private markers of replies.
bool parse_numbers(const std::uint8_t* text, int length, int* numbers, int capacity, int& count) {
  count = 1;
  numbers[0] = 0;
  for (int i = 0; i < length; ++i) {
    std::uint8_t b = text[i];
    if (b == ';') {
      if (count == capacity) return false;
      numbers[count++] = 0;
    } else if (b >= '0' && b <= '9') {
      if (numbers[count - 1] > 99999) return false;
      numbers[count - 1] = numbers[count - 1] * 10 + (b - '0');
    } else {
      return false;
    }
  }
  return true;
}

void emit_motion(Context& c, int dx, int dy) {
  if (dx != 0 || dy != 0) c.out.push_back({InputKind::motion, 0, dx, dy, 0});
}

// One mouse report: the pointer's cell (from 1) and the xterm button byte.
// Only presses count as clicks; the wheel moves like the pointer does.
void mouse_report(Context& c, int buttons, int column, int row, bool release) {
  if (column < 1 || row < 1) return;
  if (c.d.mouse_column > 0) {
    emit_motion(c, (column - c.d.mouse_column) * mickeys_per_column,
                (row - c.d.mouse_row) * mickeys_per_row);
  }
  c.d.mouse_column = column;
  c.d.mouse_row = row;
  if (release) return;
  int which = buttons & 3;
  if (buttons & 64) {
    if (which < 2) emit_motion(c, 0, which == 0 ? -mickeys_per_wheel_step : mickeys_per_wheel_step);
    return;
  }
  if ((buttons & (32 | 128)) || which == 3) return;
  constexpr int driver_button[3] = {0, 2, 1};  // xterm: left, middle, right
  c.out.push_back({InputKind::press, 0, 0, 0, driver_button[which]});
}

void sgr_mouse(Context& c, std::uint8_t final_byte) {
  int n[3];
  int count = 0;
  if (final_byte != 'M' && final_byte != 'm') return;
  if (!parse_numbers(c.d.sequence + 1, c.d.length - 1, n, 3, count) || count != 3) return;
  mouse_report(c, n[0], n[1], n[2], final_byte == 'm');
}

// A device attributes reply starts with '?' and ends in 'c'; no key does.
bool is_answer(const InputDecoder& d, std::uint8_t final_byte) {
  return d.length > 0 && d.sequence[0] == '?' && final_byte == 'c';
}

void csi_final(Context& c, std::uint8_t final_byte, DecoderState& next) {
  InputDecoder& d = c.d;
  if (d.length == 0 && final_byte == '[') {
    next = S::linux_key;
    return;
  }
  if (d.length == 0 && final_byte == 'M') {
    next = S::x10;
    return;
  }
  if (d.length > 0 && d.sequence[0] == '<') return sgr_mouse(c, final_byte);
  if (is_answer(d, final_byte)) return c.out.push_back({InputKind::answer, 0, 0, 0, 0});
  int n[4];
  int count = 0;
  if (!parse_numbers(d.sequence, d.length, n, 4, count)) return;
  bool tilde = final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@';
  if (tilde) return emit_key(c, find_numbered(n[0]));
  if (n[0] <= 1) emit_key(c, find_letter(csi_letter_keys, final_byte));
}

void x10_byte(Context& c, std::uint8_t byte, DecoderState& next) {
  InputDecoder& d = c.d;
  d.sequence[d.length++] = byte;
  if (d.length < 3) return;
  int buttons = d.sequence[0] - 32;
  mouse_report(c, buttons, d.sequence[1] - 32, d.sequence[2] - 32, (buttons & 67) == 3);
  next = S::ground;
}

void utf8_lead(InputDecoder& d, std::uint8_t byte) {
  if (byte < 0xE0) {
    d.continuation = 1;
    d.code_point = byte & 0x1F;
  } else if (byte < 0xF0) {
    d.continuation = 2;
    d.code_point = byte & 0x0F;
  } else {
    d.continuation = 3;
    d.code_point = byte & 0x07;
  }
}

void utf8_next(Context& c, std::uint8_t byte, DecoderState& next) {
  InputDecoder& d = c.d;
  d.code_point = (d.code_point << 6) | (byte & 0x3F);
  if (--d.continuation > 0) return;
  next = S::ground;
  int pc = d.code_point >= 0x80 ? cp437_from_unicode(d.code_point) : -1;
  // The pictures of the control bytes (the arrow of ESC, the note of CR) are
  // characters typed, never the Esc, Enter or Tab keys: there is no such key.
  if (pc >= 0x20 && pc != 0x7F) emit_key(c, static_cast<KeyCode>(pc));
}

void collect(InputDecoder& d, std::uint8_t byte, DecoderState& next) {
  if (d.length == static_cast<int>(sizeof d.sequence)) {
    next = S::csi_ignore;
    return;
  }
  d.sequence[d.length++] = byte;
}

// Runs one action; true when the byte must be seen again in the new state.
bool run(Context& c, Action action, std::uint8_t byte, DecoderState& next) {
  switch (action) {
    case A::drop:
      return false;
    case A::character:
      emit_key(c, byte);
      return false;
    case A::backspace:
      emit_key(c, keys::backspace);
      return false;
    case A::utf8_lead:
      utf8_lead(c.d, byte);
      return false;
    case A::utf8_next:
      utf8_next(c, byte, next);
      return false;
    case A::utf8_broken:
      return true;
    case A::escape:
      return false;
    case A::escape_again:
      emit_key(c, keys::escape);
      return false;
    case A::escape_then:
      emit_key(c, keys::escape);
      return true;
    case A::start:
      c.d.length = 0;
      return false;
    case A::collect:
      collect(c.d, byte, next);
      return false;
    case A::abort:
      return true;
    case A::csi_final:
      csi_final(c, byte, next);
      return false;
    case A::ignored_final:
      // Terminals that report many features send a long reply.
      if (is_answer(c.d, byte)) c.out.push_back({InputKind::answer, 0, 0, 0, 0});
      return false;
    case A::ss3_final:
      emit_key(c, find_letter(ss3_letter_keys, byte));
      return false;
    case A::linux_final:
      emit_key(c, find_letter(linux_keys, byte));
      return false;
    case A::x10_byte:
      x10_byte(c, byte, next);
      return false;
  }
  return false;
}

const Transition& transition(DecoderState state, std::uint8_t byte) {
  const Table& t = state_tables[static_cast<int>(state)];
  for (std::size_t i = 0; i + 1 < t.count; ++i) {
    if (byte >= t.entries[i].first && byte <= t.entries[i].last) return t.entries[i];
  }
  return t.entries[t.count - 1];
}

void step(Context& c, std::uint8_t byte) {
  const Transition& t = transition(c.d.state, byte);
  DecoderState next = t.next;
  bool again = run(c, t.action, byte, next);
  if (next == S::x10 && c.d.state != S::x10) c.d.length = 0;
  c.d.state = next;
  // Only the ground state is entered to see a byte again, and it never asks to.
  if (again) step(c, byte);
}

}  // namespace

void decode_input(InputDecoder& decoder, const std::uint8_t* bytes, std::size_t count,
                  std::int64_t now_us, std::vector<InputEvent>& out) {
  Context c{decoder, out};
  for (std::size_t i = 0; i < count; ++i) step(c, bytes[i]);
  if (count > 0) decoder.last_byte_us = now_us;
}

void decode_idle(InputDecoder& decoder, std::int64_t now_us, std::int64_t timeout_us,
                 std::vector<InputEvent>& out) {
  if (decoder.state == S::ground || now_us - decoder.last_byte_us < timeout_us) return;
  if (decoder.state == S::esc) out.push_back({InputKind::key, keys::escape, 0, 0, 0});
  decoder.state = S::ground;
  decoder.length = 0;
}

std::int64_t decoder_deadline(const InputDecoder& decoder, std::int64_t timeout_us) {
  return decoder.state == S::ground ? -1 : decoder.last_byte_us + timeout_us;
}

}  // namespace korvel

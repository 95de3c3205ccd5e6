#include "bench/screen_model.h"

#include <algorithm>
#include <vector>

namespace korvel {
namespace {

struct Feed {
  ScreenModel& m;
  bool updated = false;
};

void note_change(ScreenModel& m) {
  ++m.changed_since_update;
  if (m.sync_depth == 0) ++m.loose_changes;
}

void put_glyph(ScreenModel& m, char32_t c) {
  m.last_glyph = c;
  // Autowrap is off on the show's screen: past the last column nothing lands.
  if (m.x >= model_columns || m.y >= model_rows || m.x < 0 || m.y < 0) return;
  char32_t& cell = m.glyphs[m.y * model_columns + m.x];
  if (cell != c) note_change(m);
  cell = c;
  ++m.x;
}

void blank_cells(ScreenModel& m, int from, int to) {  // [from, to) as indexes
  for (int i = std::max(from, 0); i < std::min(to, model_columns * model_rows); ++i) {
    if (m.glyphs[i] != U' ') note_change(m);
    m.glyphs[i] = U' ';
  }
}

void set_cell(ScreenModel& m, int index, char32_t c) {
  if (m.glyphs[index] != c) note_change(m);
  m.glyphs[index] = c;
}

// Rows [from, to) take the rows `by` lower (by > 0: the rows move up) or
// higher; the rows uncovered become blank. Lines move with IL, DL and RI.
void shift_rows(ScreenModel& m, int from, int to, int by) {
  std::vector<char32_t> rows(m.glyphs + from * model_columns, m.glyphs + to * model_columns);
  for (int r = from; r < to; ++r) {
    const int source = r + by;
    for (int c = 0; c < model_columns; ++c) {
      const bool inside = source >= from && source < to;
      set_cell(m, r * model_columns + c,
               inside ? rows[static_cast<std::size_t>((source - from) * model_columns + c)] : U' ');
    }
  }
}

// The cursor's row from its column on takes the cells `by` to the right
// (by > 0: DCH) or to the left (by < 0: ICH), blanks filling in.
void shift_cells(ScreenModel& m, int by) {
  const int x0 = std::min(m.x, model_columns - 1);
  char32_t* row = m.glyphs + m.y * model_columns;
  std::vector<char32_t> old(row, row + model_columns);
  for (int c = x0; c < model_columns; ++c) {
    const int source = c + by;
    set_cell(m, m.y * model_columns + c,
             source >= x0 && source < model_columns ? old[static_cast<std::size_t>(source)] : U' ');
  }
}

void edit(ScreenModel& m, char final_byte, int n) {
  n = std::max(n, 1);
  if (final_byte == 'L') shift_rows(m, m.y, model_rows, -n);
  if (final_byte == 'M') shift_rows(m, m.y, model_rows, n);
  if (final_byte == 'L' || final_byte == 'M') m.x = 0;
  if (final_byte == 'P') shift_cells(m, n);
  if (final_byte == '@') shift_cells(m, -n);
}

// RI: up a row, or at the top the whole screen moves down a line.
void reverse_index(ScreenModel& m) {
  if (m.y > 0) {
    --m.y;
    return;
  }
  shift_rows(m, 0, model_rows, -1);
}

std::vector<int> csi_numbers(const std::string& params) {
  std::vector<int> numbers{0};
  for (char ch : params) {
    if (ch == ';' || ch == ':') {
      numbers.push_back(0);
    } else if (ch >= '0' && ch <= '9') {
      numbers.back() = numbers.back() * 10 + (ch - '0');
    }
  }
  return numbers;
}

int clamp_column(int x) { return std::clamp(x, 0, model_columns - 1); }
int clamp_row(int y) { return std::clamp(y, 0, model_rows - 1); }

void erase(ScreenModel& m, char final_byte, int how) {
  const int here = m.y * model_columns + std::min(m.x, model_columns - 1);
  const int row_start = m.y * model_columns;
  const int begin = final_byte == 'J' ? 0 : row_start;
  const int end = final_byte == 'J' ? model_columns * model_rows : row_start + model_columns;
  if (how == 0) blank_cells(m, here, end);
  if (how == 1) blank_cells(m, begin, here + 1);
  if (how >= 2) blank_cells(m, begin, end);
}

void private_mode(Feed& f, int mode, bool set) {
  if (mode != 2026) return;
  if (set) {
    ++f.m.sync_depth;
    return;
  }
  if (f.m.sync_depth > 0 && --f.m.sync_depth == 0) f.updated = true;
}

void move_cursor(ScreenModel& m, char final_byte, int n, int second) {
  switch (final_byte) {
    case 'H':
    case 'f':
      m.y = clamp_row(std::max(n, 1) - 1);
      m.x = clamp_column(std::max(second, 1) - 1);
      break;
    case 'A':
      m.y = clamp_row(m.y - std::max(n, 1));
      break;
    case 'B':
      m.y = clamp_row(m.y + std::max(n, 1));
      break;
    case 'C':
      m.x = clamp_column(m.x + std::max(n, 1));
      break;
    case 'D':
      m.x = clamp_column(std::min(m.x, model_columns - 1) - std::max(n, 1));
      break;
    case 'G':
      m.x = clamp_column(std::max(n, 1) - 1);
      break;
    case 'd':
      m.y = clamp_row(std::max(n, 1) - 1);
      break;
    default:
      break;
  }
}

void csi(Feed& f, const std::string& params, char final_byte) {
  ScreenModel& m = f.m;
  const bool is_private = !params.empty() && params[0] == '?';
  const std::vector<int> n = csi_numbers(is_private ? params.substr(1) : params);
  const int second = n.size() > 1 ? n[1] : 1;
  if (is_private) {
    if (final_byte == 'h' || final_byte == 'l') private_mode(f, n[0], final_byte == 'h');
    return;
  }
  if (final_byte == 'J' || final_byte == 'K') return erase(m, final_byte, n[0]);
  if (final_byte == 'X') {
    const int here = m.y * model_columns + m.x;
    return blank_cells(m, here, std::min(here + std::max(n[0], 1), (m.y + 1) * model_columns));
  }
  if (final_byte == 'L' || final_byte == 'M' || final_byte == 'P' || final_byte == '@') {
    return edit(m, final_byte, n[0]);
  }
  if (final_byte == 'b') {
    for (int k = 0; k < std::max(n[0], 1); ++k) put_glyph(m, m.last_glyph);
    return;
  }
  move_cursor(m, final_byte, n[0], second);
}

// Where an escape sequence that began in pending ends; npos while it is
// still incomplete.
std::size_t escape_end(const std::string& p) {
  if (p.size() < 2) return std::string::npos;
  // Escapes with intermediates (ESC ( B, the character set curses picks)
  // end at their first byte from 0x30.
  if (p[1] >= 0x20 && p[1] <= 0x2F) {
    for (std::size_t i = 2; i < p.size(); ++i) {
      if (p[i] >= 0x30 && p[i] <= 0x7E) return i;
    }
    return std::string::npos;
  }
  if (p[1] != '[') return 1;  // two-byte escapes (ESC 7, ESC =, ...)
  for (std::size_t i = 2; i < p.size(); ++i) {
    const auto b = static_cast<unsigned char>(p[i]);
    if (b >= 0x40 && b <= 0x7E) return i;
  }
  return std::string::npos;
}

int utf8_length(unsigned char lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

char32_t utf8_value(const std::string& p) {
  const auto lead = static_cast<unsigned char>(p[0]);
  const int length = utf8_length(lead);
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(p[k]) & 0x3F);
  return c;
}

void control(ScreenModel& m, unsigned char b) {
  if (b == '\r') m.x = 0;
  if (b == '\n') m.y = clamp_row(m.y + 1);
  if (b == '\b') m.x = std::max(std::min(m.x, model_columns - 1) - 1, 0);
}

// Acts on pending once it holds a whole escape or glyph.
void try_complete(Feed& f) {
  std::string& p = f.m.pending;
  if (p[0] == '\x1b') {
    const std::size_t end = escape_end(p);
    if (end == std::string::npos) return;
    if (p[1] == '[') csi(f, p.substr(2, end - 2), p[end]);
    if (p[1] == 'M') reverse_index(f.m);
    p.clear();
    return;
  }
  if (static_cast<int>(p.size()) < utf8_length(static_cast<unsigned char>(p[0]))) return;
  put_glyph(f.m, utf8_value(p));
  p.clear();
}

void feed_byte(Feed& f, char byte) {
  const auto b = static_cast<unsigned char>(byte);
  if (f.m.pending.empty() && b < 0x20 && b != 0x1B) return control(f.m, b);
  f.m.pending.push_back(byte);
  try_complete(f);
}

}  // namespace

void reset_screen_model(ScreenModel& m) {
  m = ScreenModel{};
  std::fill(std::begin(m.glyphs), std::end(m.glyphs), U' ');
}

bool feed_screen_model(ScreenModel& m, const char* bytes, std::size_t count, int* changed) {
  Feed f{m};
  for (std::size_t i = 0; i < count; ++i) feed_byte(f, bytes[i]);
  if (m.sync_depth == 0 && m.changed_since_update > 0) f.updated = true;
  if (!f.updated) return false;
  *changed = m.changed_since_update;
  m.changed_since_update = 0;
  return true;
}

std::string model_text(const ScreenModel& m, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length && c < model_columns; ++c) {
    const char32_t g = m.glyphs[row * model_columns + c];
    text.push_back(g >= 0x20 && g < 0x7F ? static_cast<char>(g) : '?');
  }
  return text;
}

bool model_row_has(const ScreenModel& m, int row, const std::string& text) {
  return model_text(m, row, 0, model_columns).find(text) != std::string::npos;
}

}  // namespace korvel

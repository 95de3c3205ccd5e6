// The KeyCode of every key the machine knows, and the names of the keys
// that are not characters, in one place for the input decoder, the script
// reader, the console's protocol, the viewer's command table and the tests.
// Characters are their own code; extended keys are their scan code shifted
// left by 8, and read as 0 followed by that scan code.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc.h"

namespace korvel::keys {

constexpr KeyCode extended(std::uint8_t scan_code) { return static_cast<KeyCode>(scan_code << 8); }
// The scan code an extended key reads as after its 0.
constexpr std::uint8_t scan_code(KeyCode code) { return static_cast<std::uint8_t>(code >> 8); }

inline constexpr KeyCode none = 0;
inline constexpr KeyCode backspace = 0x08;
inline constexpr KeyCode tab = 0x09;
inline constexpr KeyCode enter = 0x0D;
inline constexpr KeyCode escape = 0x1B;
inline constexpr KeyCode space = 0x20;
inline constexpr KeyCode star = '*';
inline constexpr KeyCode plus = '+';
inline constexpr KeyCode minus = '-';
inline constexpr KeyCode eight = '8';
inline constexpr KeyCode equals = '=';
inline constexpr KeyCode underscore = '_';

inline constexpr KeyCode shift_tab = extended(0x0F);
inline constexpr KeyCode f1 = extended(0x3B);
inline constexpr KeyCode f2 = extended(0x3C);
inline constexpr KeyCode f3 = extended(0x3D);
inline constexpr KeyCode f4 = extended(0x3E);
inline constexpr KeyCode f5 = extended(0x3F);
inline constexpr KeyCode f6 = extended(0x40);
inline constexpr KeyCode f7 = extended(0x41);
inline constexpr KeyCode f8 = extended(0x42);
inline constexpr KeyCode f9 = extended(0x43);
inline constexpr KeyCode f10 = extended(0x44);
inline constexpr KeyCode home = extended(0x47);
inline constexpr KeyCode up = extended(0x48);
inline constexpr KeyCode page_up = extended(0x49);
inline constexpr KeyCode left = extended(0x4B);
inline constexpr KeyCode right = extended(0x4D);
inline constexpr KeyCode end = extended(0x4F);
inline constexpr KeyCode down = extended(0x50);
inline constexpr KeyCode page_down = extended(0x51);
inline constexpr KeyCode insert = extended(0x52);
inline constexpr KeyCode del = extended(0x53);
inline constexpr KeyCode f11 = extended(0x85);
inline constexpr KeyCode f12 = extended(0x86);
// Not a key of the keyboard: the presenter console asked for a slide, which
// take_requested_slide() names. No terminal sequence reads as it.
inline constexpr KeyCode go_to = extended(0xF0);
// Not a key either: a file the show follows changed (take_changed_files()).
inline constexpr KeyCode files_changed = extended(0xF1);

// The names the scripts and the console's lines give the keys.
struct KeyName {
  const char* name;
  KeyCode code;
};
inline constexpr KeyName names[] = {
    {"Esc", escape},     {"Enter", enter},   {"Tab", tab},    {"Backspace", backspace},
    {"Space", space},    {"F1", f1},         {"F2", f2},      {"F3", f3},
    {"F4", f4},          {"F5", f5},         {"F6", f6},      {"F7", f7},
    {"F8", f8},          {"F9", f9},         {"F10", f10},    {"F11", f11},
    {"F12", f12},        {"Home", home},     {"Up", up},      {"PgUp", page_up},
    {"Left", left},      {"Right", right},   {"End", end},    {"Down", down},
    {"PgDn", page_down}, {"Insert", insert}, {"Delete", del},
};

// The name of a key, or nullptr for a code without one (a character).
constexpr const char* name_of(KeyCode code) {
  for (const KeyName& key : names) {
    if (key.code == code) return key.name;
  }
  return nullptr;
}

// The code of a name exactly as names spells it; none for another word.
constexpr KeyCode named(std::string_view name) {
  for (const KeyName& key : names) {
    if (name == key.name) return key.code;
  }
  return none;
}

}  // namespace korvel::keys

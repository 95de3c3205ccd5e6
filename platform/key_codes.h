// The KeyCode of every key the machine knows, in one place for the input
// decoder, the script reader, the viewer's command table and the tests.
// Characters are their own code; extended keys are their scan code shifted
// left by 8, and read as 0 followed by that scan code.
#pragma once

#include <cstdint>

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

}  // namespace korvel::keys

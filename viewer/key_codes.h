// The KeyCode values the viewer gives a meaning to. Characters are their own
// code; extended keys are their scan code shifted left by 8.
#pragma once

#include "platform/pc.h"

namespace korvel::keys {

inline constexpr KeyCode none = 0;
inline constexpr KeyCode escape = 0x001B;
inline constexpr KeyCode star = 0x002A;
inline constexpr KeyCode plus = 0x002B;
inline constexpr KeyCode minus = 0x002D;
inline constexpr KeyCode eight = 0x0038;
inline constexpr KeyCode equals = 0x003D;
inline constexpr KeyCode underscore = 0x005F;
inline constexpr KeyCode f1 = 0x3B00;
inline constexpr KeyCode f2 = 0x3C00;
inline constexpr KeyCode f3 = 0x3D00;
inline constexpr KeyCode f4 = 0x3E00;
inline constexpr KeyCode f5 = 0x3F00;
inline constexpr KeyCode f6 = 0x4000;
inline constexpr KeyCode f7 = 0x4100;
inline constexpr KeyCode f8 = 0x4200;
inline constexpr KeyCode f9 = 0x4300;
inline constexpr KeyCode f10 = 0x4400;
inline constexpr KeyCode home = 0x4700;
inline constexpr KeyCode up = 0x4800;
inline constexpr KeyCode page_up = 0x4900;
inline constexpr KeyCode left = 0x4B00;
inline constexpr KeyCode right = 0x4D00;
inline constexpr KeyCode end = 0x4F00;
inline constexpr KeyCode down = 0x5000;
inline constexpr KeyCode page_down = 0x5100;

}  // namespace korvel::keys

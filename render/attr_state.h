// The colour in force for rendered text. One instance for the whole run: a
// text load sets `attribute`, the renderer changes all three fields, and
// nothing resets them between lines, pages or slides.
#pragma once

#include <cstdint>

namespace korvel {

struct AttrState {
  std::uint8_t attribute = 0;
  std::uint8_t bold_bit = 0;   // 0x00 or 0x08
  std::uint8_t blink_bit = 0;  // 0x00 or 0x80
};

inline AttrState attr_state;

inline void reset_attr_state() { attr_state = AttrState{}; }

}  // namespace korvel

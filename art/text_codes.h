// Hexadecimal digits, read the same way by the art readers and the deck's
// text sources (their UTF-8 is text/utf8.h's).
#pragma once

namespace korvel::art {

// 0-15 for 0-9, a-f and A-F; -1 for any other character.
int hex_digit(char c);

}  // namespace korvel::art

// The tests' own record of the colours the show must draw in, written out
// by hand so that no check takes its expectation from the product's palette
// functions: a fault there shows as a difference, never as agreement.
#pragma once

namespace korvel::test {

// The VGA's 16 colours as 0xRRGGBB, by PC colour number (bit 0 blue, bit 1
// green, bit 2 red, bit 3 bright; 6 is brown, not dark yellow).
inline constexpr int vga_rgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The ANSI colour number (SGR 30 + n) of a PC colour's low three bits: ANSI
// counts red-green-blue where the PC counts blue-green-red.
inline constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The xterm 256-colour entry nearest each VGA colour among the cube
// (16-231, levels 0, 95, 135, 175, 215, 255) and the greys (232-255, 8 +
// 10 n): grey and dark grey fall on the greys, the rest on the cube.
inline constexpr int xterm_of_pc[16] = {
    16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231,
};

}  // namespace korvel::test

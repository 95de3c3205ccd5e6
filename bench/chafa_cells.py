"""chafa's ANSI output (--format symbols, 16 colours, the code page 437 block
and shade symbols) as 80 x 25 cells of a .BIN, so that both converters'
results are drawn by the same renderer."""
import re

ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]
GLYPHS = {" ": 0x20, "█": 0xDB, "▀": 0xDF, "▄": 0xDC, "▌": 0xDD, "▐": 0xDE,
          "░": 0xB0, "▒": 0xB1, "▓": 0xB2}
CSI = re.compile(r"\x1b\[([0-9;?]*)([A-Za-z])")


def cells_of(text, columns=80, rows=25):
    """The cells (character, attribute) row by row; unknown symbols are
    counted and drawn as a blank."""
    cells = bytearray(b"\x20\x00" * (columns * rows))
    fg, bg, inverse = 7, 0, False
    row = column = 0
    unknown = 0
    at = 0
    while at < len(text):
        match = CSI.match(text, at)
        if match:
            at = match.end()
            if match.group(2) != "m":
                continue
            for part in (match.group(1) or "0").split(";"):
                n = int(part) if part.isdigit() else 0
                if n == 0:
                    fg, bg, inverse = 7, 0, False
                elif n == 7:
                    inverse = True
                elif n == 27:
                    inverse = False
                elif 30 <= n <= 37 or 90 <= n <= 97:
                    fg = ANSI_TO_PC[n % 10] + (8 if n >= 90 else 0)
                elif n == 39:
                    fg = 7
                elif 40 <= n <= 47 or 100 <= n <= 107:
                    bg = ANSI_TO_PC[n % 10] + (8 if n >= 100 else 0)
                elif n == 49:
                    bg = 0
            continue
        char = text[at]
        at += 1
        if char == "\n":
            row, column = row + 1, 0
            continue
        if char in "\r\x1b":
            continue
        if row < rows and column < columns:
            glyph = GLYPHS.get(char)
            if glyph is None:
                unknown += 1
                glyph = 0x20
            f, b = (bg, fg) if inverse else (fg, bg)
            cells[2 * (row * columns + column)] = glyph
            cells[2 * (row * columns + column) + 1] = (b << 4 | f) & 0xFF
        column += 1
    return bytes(cells), unknown

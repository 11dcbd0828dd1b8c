#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Reads a 640 x 480 screenshot of the meter the way a person would.

    screen_reader.py text SHOT ROW COLUMN LENGTH   the text of LENGTH cells
    screen_reader.py rows SHOT FIRST LAST          rows FIRST to LAST, one a
                                                   line, without trailing blanks
    screen_reader.py clock SHOT                    the clock, as HH:MM:SS
    screen_reader.py amount SHOT                   the amount, as dddd,dd
    screen_reader.py readouts SHOT                 both, clock first
    screen_reader.py compare SHOT GOLDEN [--background RRGGBB] [X,Y,W,H ...]
                                                   differing pixels outside
                                                   the masked rectangles

A shot of a window at scale k (k times 640 x 480) is read at scale 1.
Text cells are matched against the glyphs of src/services/screen/font_table.cpp
(a cell that matches none reads as "?"). A seven-segment digit is read from
every pixel of its segments: all lit, none lit, or "?" for a torn one.
compare prints the number of differing pixels and exits 1 when there are any.
--background recolours the golden's black, palette index 0 before the entry
dialog sets it, for a window whose background has been set since.
"""
import pathlib
import re
import subprocess
import sys

WIDTH, HEIGHT = 640, 480
FONT = pathlib.Path(__file__).resolve().parents[2] / "src/services/screen/font_table.cpp"
# Palette index 0 shows black until the entry dialog makes it red.
BACKGROUNDS = {(0, 0, 0), (0xAA, 0, 0)}

# Segment k of the pattern is lit when character k is "1": upper left, top,
# upper right, middle, lower left, lower right, bottom.
PATTERNS = {"1110111": "0", "0010010": "1", "0111101": "2", "0111011": "3",
            "1011010": "4", "1101011": "5", "1001111": "6", "0110010": "7",
            "1111111": "8", "1111011": "9", "0000000": " "}
# Segment rectangles (x1, y1, x2, y2) from the digit's top left corner,
# in the order of the pattern's characters.
SEGMENTS = [(0, 0, 1, 10), (3, 0, 19, 0), (21, 0, 22, 10), (3, 11, 19, 11),
            (0, 12, 1, 22), (21, 12, 22, 22), (3, 22, 19, 22)]
WHITE, YELLOW = (0xFF, 0xFF, 0xFF), (0xFF, 0xFF, 0x55)


def load(path):
    """The picture as rows of RGB tuples, through ImageMagick's PPM."""
    ppm = subprocess.run(["convert", str(path), "-depth", "8", "ppm:-"],
                         check=True, capture_output=True).stdout
    fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
    width, height = int(fields[1]), int(fields[2])
    # A window at scale k shows each pixel as a k x k block: read one of each.
    scale = width // WIDTH
    if scale < 1 or (width, height) != (WIDTH * scale, HEIGHT * scale):
        sys.exit(f"{path}: {width}x{height}, not a multiple of {WIDTH}x{HEIGHT}")
    data = ppm[fields.end():]
    return [[tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(0, width, scale)]
            for y in range(0, height, scale)]


def glyphs():
    """Cell bitmap -> character; printable ASCII wins where glyphs look alike."""
    table = {}
    rows = re.findall(r"\{\{((?:0x[0-9A-F]{2},?\s*){16})\}\}", FONT.read_text())
    codes = sorted(range(len(rows)), key=lambda c: (not 32 <= c < 127, c))
    for code in codes:
        bits = tuple(int(b, 16) for b in re.findall(r"0x[0-9A-F]{2}", rows[code]))
        table.setdefault(bits, bytes([code]).decode("cp437"))
    return table


def text(picture, row, column, length):
    table = glyphs()
    out = []
    for c in range(column, column + length):
        x0, y0 = (c - 1) * 8, (row - 1) * 16
        bits = tuple(sum(0x80 >> b for b in range(8) if picture[y0 + r][x0 + b] not in BACKGROUNDS)
                     for r in range(16))
        out.append(table.get(bits, "?"))
    return "".join(out)


def digit(picture, x0, y0, lit):
    pattern = ""
    for x1, y1, x2, y2 in SEGMENTS:
        on = {picture[y][x] == lit for y in range(y0 + y1, y0 + y2 + 1) for x in range(x0 + x1, x0 + x2 + 1)}
        pattern += "1" if on == {True} else "0" if on == {False} else "?"
    return PATTERNS.get(pattern, "?")


def clock(picture):
    cells = [digit(picture, 355 + 28 * k, 435, WHITE) for k in range(8)]
    for colon in (2, 5):
        cells[colon] = ":" if cells[colon] == " " else "?"
    return "".join(cells)


def amount(picture):
    digits = "".join(digit(picture, 125 + 38 * k, 164, YELLOW) for k in range(6))
    return digits[:4] + "," + digits[4:]


def compare(picture, golden, masks):
    def masked(x, y):
        return any(mx <= x < mx + mw and my <= y < my + mh for mx, my, mw, mh in masks)
    differing = [(x, y) for y in range(HEIGHT) for x in range(WIDTH)
                 if picture[y][x] != golden[y][x] and not masked(x, y)]
    if differing:
        x, y = differing[0]
        print(f"{len(differing)} pixels differ, the first at ({x}, {y}): "
              f"{picture[y][x]} instead of {golden[y][x]}")
        return 1
    print("0 pixels differ")
    return 0


def main(args):
    command, shot = args[0], load(args[1])
    if command == "text":
        print(text(shot, *map(int, args[2:5])))
    elif command == "rows":
        for row in range(int(args[2]), int(args[3]) + 1):
            print(text(shot, row, 1, 80).rstrip(" "))
    elif command == "clock":
        print(clock(shot))
    elif command == "amount":
        print(amount(shot))
    elif command == "readouts":
        print(clock(shot), amount(shot))
    elif command == "compare":
        golden, rest = load(args[2]), args[3:]
        if rest[:1] == ["--background"]:
            colour = tuple(bytes.fromhex(rest[1]))
            golden = [[colour if p == (0, 0, 0) else p for p in row] for row in golden]
            rest = rest[2:]
        masks = [tuple(map(int, m.split(","))) for m in rest]
        return compare(shot, golden, masks)
    else:
        sys.exit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

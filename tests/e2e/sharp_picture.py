#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Brings a shot of a sharply scaled picture back to 640 x 480.

    sharp_picture.py SHOT X Y W H OUT

The picture is the W x H rectangle at X, Y of SHOT, scaled from 640 x 480
the way the program's sharp fill scales (each screen pixel the plane pixels
it covers, in their shares, counted in 256ths). Each pixel of OUT is the
palette colour that, mixed with its neighbours in the shares of the screen
pixel that shows the most of it, gives that screen pixel; a torn or smeared
digit or letter does not read back. Exits 1 when a screen pixel that lies
inside one plane pixel both ways shows anything but a palette colour: the
edges were smoothed wider than the one screen pixel that straddles them.
"""
import subprocess
import sys

# The default palette's colours: the meter shows no others.
EGA = [(0, 0, 0), (0, 0, 0xAA), (0, 0xAA, 0), (0, 0xAA, 0xAA), (0xAA, 0, 0), (0xAA, 0, 0xAA), (0xAA, 0x55, 0),
       (0xAA, 0xAA, 0xAA), (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
       (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]
PALETTE = set(EGA)


def read_ppm(path, x, y, w, h):
    data = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "ppm:-"],
                          check=True, capture_output=True).stdout
    pixels = data.split(b"\n", 3)[3]
    return [[tuple(pixels[(r * w + c) * 3:(r * w + c) * 3 + 3]) for c in range(w)] for r in range(h)]


def taps(size, plane_size):
    """(first plane pixel, the next one's share in 256ths) of each screen pixel."""
    out = []
    for x in range(size):
        begin, end = x * plane_size, (x + 1) * plane_size
        first = begin // size
        edge = (first + 1) * size
        share = min(255, (end - edge) * 256 // plane_size) if end > edge and first + 1 < plane_size else 0
        out.append((first, share))
    return out


def showing(axis_taps, plane_size):
    """For each plane pixel the screen pixel that shows the most of it."""
    best = [(-1, None)] * plane_size
    for x, (first, share) in enumerate(axis_taps):
        for pixel, part in ((first, 256 - share), (first + 1, share)):
            if pixel < plane_size and part > best[pixel][0]:
                best[pixel] = (part, x)
    return [x for _, x in best]


def main():
    shot, x, y, w, h, out = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
    screen = read_ppm(shot, x, y, w, h)
    across, down = taps(w, 640), taps(h, 480)
    best_x, best_y = showing(across, 640), showing(down, 480)
    # Sharp: a screen pixel inside one plane pixel both ways shows a palette
    # colour as it is; only the one pixel on an edge may mix.
    if w >= 640 and h >= 480:
        for sy, (_, wy) in enumerate(down):
            for sx, (_, wx) in enumerate(across):
                if wx == 0 and wy == 0 and screen[sy][sx] not in PALETTE:
                    sys.exit(f"not sharp: screen pixel {sx + x},{sy + y} inside one plane pixel shows {screen[sy][sx]}")
    distance = lambda a, b: sum((p - q) ** 2 for p, q in zip(a, b))
    # First guess: the nearest palette colour; then each mixed pixel again,
    # with its neighbours' guesses, twice.
    plane = [[min(EGA, key=lambda e: distance(e, screen[best_y[py]][best_x[px]])) for px in range(640)]
             for py in range(480)]
    mixed = [(px, py) for py in range(480) for px in range(640) if screen[best_y[py]][best_x[px]] not in PALETTE]
    for _ in range(2):
        for px, py in mixed:
            sx, sy = best_x[px], best_y[py]
            (fx, wx), (fy, wy) = across[sx], down[sy]
            parts = [((fx, fy), (256 - wx) * (256 - wy)), ((fx + 1, fy), wx * (256 - wy)),
                     ((fx, fy + 1), (256 - wx) * wy), ((fx + 1, fy + 1), wx * wy)]
            seen = screen[sy][sx]
            near = {plane[b][a] for a in range(max(0, px - 2), min(640, px + 3))
                    for b in range(max(0, py - 2), min(480, py + 3))}

            def error(colour):
                mix = [0, 0, 0]
                for (a, b), weight in parts:
                    if weight == 0:
                        continue
                    c = colour if (a, b) == (px, py) else plane[min(b, 479)][min(a, 639)]
                    for k in range(3):
                        mix[k] += c[k] * weight
                return distance(seen, [m / 65536 for m in mix])

            plane[py][px] = min(near, key=error)
    image = bytearray()
    for row in plane:
        for colour in row:
            image += bytes(colour)
    subprocess.run(["convert", "-size", "640x480", "-depth", "8", "rgb:-", out], input=bytes(image), check=True)


main()

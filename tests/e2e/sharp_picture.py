#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Brings a shot of a sharply scaled picture back to 640 x 480.

    sharp_picture.py SHOT X Y W H OUT

The picture is the W x H rectangle at X, Y of SHOT. Each 640 x 480 pixel of
OUT is the shot's pixel that holds the largest share of it, a mixture taken to
the nearest of the palette's colours that show pure around it, so that a digit or a
letter that the scaling tore or smeared does not read back. The unit tests
of the scaling check the edges pixel by pixel.
"""
import subprocess
import sys

# The default palette's colours: the meter shows no others.
EGA = [(0, 0, 0), (0, 0, 0xAA), (0, 0xAA, 0), (0, 0xAA, 0xAA), (0xAA, 0, 0), (0xAA, 0, 0xAA), (0xAA, 0x55, 0),
       (0xAA, 0xAA, 0xAA), (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
       (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]


def read_ppm(path, x, y, w, h):
    data = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "ppm:-"],
                          check=True, capture_output=True).stdout
    parts = data.split(b"\n", 3)
    pixels = parts[3]
    return [[tuple(pixels[(r * w + c) * 3:(r * w + c) * 3 + 3]) for c in range(w)] for r in range(h)]


def most_of(plane_pixel, size, plane_size):
    """The screen pixel that holds the largest share of the plane pixel."""
    begin, end = plane_pixel * size / plane_size, (plane_pixel + 1) * size / plane_size
    best, share = int(begin), -1.0
    for pixel in range(int(begin), min(size, int(end) + 1)):
        overlap = min(end, pixel + 1) - max(begin, pixel)
        if overlap > share:
            best, share = pixel, overlap
    return best


def main():
    shot, x, y, w, h, out = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
    rows = read_ppm(shot, x, y, w, h)
    across = [most_of(px, w, 640) for px in range(640)]
    down = [most_of(py, h, 480) for py in range(480)]
    palette = set(EGA)
    image = bytearray()
    for py in range(480):
        for px in range(640):
            r, c = down[py], across[px]
            colour = rows[r][c]
            if colour not in palette:
                # A mixture: the nearest of the pure colours around it,
                # which it mixes.
                around = {rows[y][x] for y in range(max(0, r - 2), min(h, r + 3))
                          for x in range(max(0, c - 2), min(w, c + 3))} & palette
                colour = min(around or palette, key=lambda e: sum((a - b) ** 2 for a, b in zip(e, colour)))
            image += bytes(colour)
    subprocess.run(["convert", "-size", "640x480", "-depth", "8", "rgb:-", out], input=bytes(image), check=True)


main()

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""key_to_screen.py WINDOW-ID SCALE [SAMPLES]: key-to-screen latency.

Presses "+" and "-" on the keypad in turn through the XTEST extension, as a
keyboard would, and times each press until the persons line of the meter
(text row 20, columns 10 to 59) shows something else in the window, reading
the window's pixels back from the server in a tight loop. The meter must be
running in the window, at SCALE, with no window manager in the way. Between
presses it waits a varying time, so that presses fall anywhere within the
display's frames. Prints the median and the maximum in milliseconds and
every sample. Uses libX11 and libXtst through ctypes only.
"""
import ctypes
import random
import statistics
import sys
import time

Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF
REVERT_TO_PARENT = 2
CURRENT_TIME = 0


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as they are read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


def main(window, scale, samples):
    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetSubImage.restype = ctypes.POINTER(XImage)
    x11.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                 ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.POINTER(XImage),
                                 ctypes.c_int, ctypes.c_int]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    keys = [x11.XKeysymToKeycode(display, x11.XStringToKeysym(name)) for name in (b"KP_Add", b"KP_Subtract")]
    if 0 in keys:
        sys.exit("the keyboard map has no keypad + or -")
    # The persons line in window pixels.
    x, y, width, height = 72 * scale, 304 * scale, 400 * scale, 16 * scale
    image = x11.XGetImage(display, window, x, y, width, height, ALL_PLANES, Z_PIXMAP)
    if not image:
        sys.exit("cannot read the window")
    size = image.contents.bytes_per_line * height

    def line():
        x11.XGetSubImage(display, window, x, y, width, height, ALL_PLANES, Z_PIXMAP, image, 0, 0)
        return ctypes.string_at(image.contents.data, size)

    x11.XSetInputFocus(display, window, REVERT_TO_PARENT, CURRENT_TIME)
    x11.XSync(display, 0)
    time.sleep(0.2)
    latencies = []
    for sample in range(samples):
        key = keys[sample % 2]
        before = line()
        start = time.perf_counter_ns()
        xtst.XTestFakeKeyEvent(display, key, 1, CURRENT_TIME)
        x11.XFlush(display)
        while line() == before:
            if time.perf_counter_ns() - start > 2_000_000_000:
                sys.exit(f"sample {sample}: the persons line did not change within 2 s")
        latencies.append((time.perf_counter_ns() - start) / 1e6)
        xtst.XTestFakeKeyEvent(display, key, 0, CURRENT_TIME)
        x11.XFlush(display)
        time.sleep(random.uniform(0.08, 0.25))
    print(f"key to screen: median {statistics.median(latencies):.2f} ms, max {max(latencies):.2f} ms "
          f"over {len(latencies)} presses")
    print("samples:", " ".join(f"{value:.2f}" for value in latencies))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(int(sys.argv[1], 0), int(sys.argv[2]), int(sys.argv[3]) if len(sys.argv) == 4 else 40)

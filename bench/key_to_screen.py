#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""key_to_screen.py WINDOW-ID SCALE [SAMPLES]: key-to-screen latency.

Presses "+" and "-" on the keypad in turn through the XTEST extension, as a
keyboard would, and times each press until the persons line of the meter
(text row 20, columns 10 to 59) shows something else in the window, reading
the window's pixels back from the server in a tight loop (window_pixels.py).
The meter must be running in the window, at SCALE, with no window manager in
the way. Between presses it waits a varying time, so that presses fall
anywhere within the display's frames. Prints the median and the maximum in
milliseconds and every sample. Uses libXtst through ctypes.
"""
import ctypes
import random
import statistics
import sys
import time

from window_pixels import CURRENT_TIME, REVERT_TO_PARENT, Region, open_display, x11


def main(window, scale, samples):
    xtst = ctypes.CDLL("libXtst.so.6")
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    lib = x11()
    display = open_display(lib)
    keys = [lib.XKeysymToKeycode(display, lib.XStringToKeysym(name)) for name in (b"KP_Add", b"KP_Subtract")]
    if 0 in keys:
        sys.exit("the keyboard map has no keypad + or -")
    # The persons line in window pixels.
    persons = Region(lib, display, window, 72 * scale, 304 * scale, 400 * scale, 16 * scale)
    line = persons.read

    lib.XSetInputFocus(display, window, REVERT_TO_PARENT, CURRENT_TIME)
    lib.XSync(display, 0)
    time.sleep(0.2)
    latencies = []
    for sample in range(samples):
        key = keys[sample % 2]
        before = line()
        start = time.perf_counter_ns()
        xtst.XTestFakeKeyEvent(display, key, 1, CURRENT_TIME)
        lib.XFlush(display)
        while line() == before:
            if time.perf_counter_ns() - start > 2_000_000_000:
                sys.exit(f"sample {sample}: the persons line did not change within 2 s")
        latencies.append((time.perf_counter_ns() - start) / 1e6)
        xtst.XTestFakeKeyEvent(display, key, 0, CURRENT_TIME)
        lib.XFlush(display)
        time.sleep(random.uniform(0.08, 0.25))
    print(f"key to screen: median {statistics.median(latencies):.2f} ms, max {max(latencies):.2f} ms "
          f"over {len(latencies)} presses")
    print("samples:", " ".join(f"{value:.2f}" for value in latencies))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(int(sys.argv[1], 0), int(sys.argv[2]), int(sys.argv[3]) if len(sys.argv) == 4 else 40)

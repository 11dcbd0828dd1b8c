#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""clock_to_screen.py WINDOW-ID SCALE [SAMPLES]: from the change of the
clock's text to the new digits on the screen.

The meter's clock text is the time of day to the nearest second, so it
changes at each half second of the wall clock. Around each such change this
reads the window's pixels back from the server in a tight loop
(window_pixels.py), the clock read-out (x 355 to 573, y 435 to 457) and the
amount read-out (x 125 to 337, y 164 to 186), and takes the wall-clock time
at which each first shows something else; the delay is that time less the
change. Between changes it sleeps. The meter must be metering in the window,
at SCALE, at a cost per second that changes the amount's cents every second
(69.50 DM for one person does). Prints the median and the maximum of both in
milliseconds, and every sample.
"""
import statistics
import sys
import time

from window_pixels import Region, open_display, x11


def main(window, scale, samples):
    lib = x11()
    display = open_display(lib)
    clock = Region(lib, display, window, 355 * scale, 435 * scale, 219 * scale, 23 * scale)
    amount = Region(lib, display, window, 125 * scale, 164 * scale, 213 * scale, 23 * scale)
    delays = {"clock": [], "amount": []}
    while len(delays["clock"]) < samples:
        # The next change at least 0.2 s away; start looking 20 ms before it.
        change = int(time.time() + 0.5) + 0.5
        if change - time.time() < 0.2:
            change += 1
        time.sleep(max(0.0, change - 0.02 - time.time()))
        before = {"clock": clock.read(), "amount": amount.read()}
        seen = {}
        while len(seen) < 2:
            now = time.time()
            for name, region in (("clock", clock), ("amount", amount)):
                if name not in seen and region.read() != before[name]:
                    seen[name] = now
            if now - change > 2:
                sys.exit(f"the read-outs did not change within 2 s of {change:.1f}: {sorted(seen)} did")
        if min(seen.values()) < change:
            continue  # a change before the clock's: not the meter's second (a key, a pause)
        for name, at in seen.items():
            delays[name].append((at - change) * 1000)
    for name, values in delays.items():
        print(f"{name} text change to screen: median {statistics.median(values):.2f} ms, "
              f"max {max(values):.2f} ms over {len(values)} changes")
    for name, values in delays.items():
        print(f"{name} samples:", " ".join(f"{value:.2f}" for value in values))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(int(sys.argv[1], 0), int(sys.argv[2]), int(sys.argv[3]) if len(sys.argv) == 4 else 20)

#!/usr/bin/env python3
"""Tones in a raw recording of SDL's disk audio driver (signed 16-bit mono).

Prints one line per tone: start and length in milliseconds and frequency in
hertz, measured from the sign changes of the samples. A tone is a stretch of
half periods of one length; the last half period of a tone may be cut short
by the next tone or by silence.

usage: audio_tones.py FILE [RATE]
"""
import struct
import sys


def runs(samples):
    """(start, length, value) of each stretch of equal samples."""
    out = []
    start = 0
    for i in range(1, len(samples) + 1):
        if i == len(samples) or samples[i] != samples[start]:
            out.append((start, i - start, samples[start]))
            start = i
    return out


def tones(samples):
    """(start, length) of each tone, in samples."""
    sounding = [r for r in runs(samples) if r[2] != 0]
    found = []
    i = 0
    while i < len(sounding):
        start, half, _ = sounding[i]
        end = start + half
        j = i + 1
        while j < len(sounding) and sounding[j][0] == end:
            length = sounding[j][1]
            if abs(length - half) <= 2:
                pass
            elif length < half and not (j + 1 < len(sounding) and sounding[j + 1][0] == end + length
                                        and abs(sounding[j + 1][1] - length) <= 2):
                end += length  # the cut-short last half period
                j += 1
                break
            else:
                break
            end += length
            j += 1
        found.append((start, end - start))
        i = j
    return found


def main():
    path = sys.argv[1]
    rate = int(sys.argv[2]) if len(sys.argv) > 2 else 48000
    data = open(path, "rb").read()
    samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
    for start, length in tones(samples):
        # Frequency from the whole half periods: edges inside the tone.
        edges = [s for s, _, _ in runs(samples[start:start + length])][1:]
        if len(edges) >= 2:
            frequency = (len(edges) - 1) * rate / 2 / (edges[-1] - edges[0])
        else:
            frequency = 0.0
        print("%.2f %.2f %.2f" % (start * 1000 / rate, length * 1000 / rate, frequency))


main()
